#include "text/Trace.h"

#include "text/LineReader.h"
#include "text/TextRules.h"

namespace tessary {

TraceResult ReadTrace(const std::string& learnerFolder) {
  LineReader reader(learnerFolder + "/programtrace.txt");
  TraceResult result;
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLine();
    if (line.substr(0, 3) == "all") {
      result.WholeGrammarPlog = std::string(FirstField(AfterFirstTab(line)));
    } else if (line.substr(0, 2) == "- ") {
      line.remove_prefix(2);
      TraceEntry entry;
      entry.Name = std::string(FirstField(line));
      for (std::string* field : {&entry.Plog, &entry.ChiSquare, &entry.P, &entry.Significance}) {
        line = AfterFirstTab(line);
        *field = std::string(FirstField(line));
      }
      result.Table.push_back(std::move(entry));
    }
  }
  return result;
}

}  // namespace tessary
