#include "text/Trace.h"

#include "io/FileError.h"
#include "text/LineReader.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

TraceResult ReadTraceFile(const std::string& path) {
  LineReader reader(path);
  TraceResult result;
  result.Table.reserve(reader.LinesLeftAtMost());  // no copy as it grows
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLine();
    if (line.substr(0, 3) == "all") {
      result.WholeGrammarPlog.assign(FirstField(AfterFirstTab(line)));
    } else if (line.substr(0, 2) == "- ") {
      line.remove_prefix(2);
      TraceEntry& entry = result.Table.emplace_back();
      entry.Name.assign(FirstField(line));
      for (std::string* field : {&entry.Plog, &entry.ChiSquare, &entry.P, &entry.Significance}) {
        line = AfterFirstTab(line);
        field->assign(FirstField(line));
      }
    }
  }
  return result;
}

}  // namespace

TraceResult ReadTrace(const std::string& path) {
  return BlamingMemoryOn(path, [&] { return ReadTraceFile(path); });
}

}  // namespace tessary
