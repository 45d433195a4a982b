#include "text/Grammar.h"

#include <cmath>

#include "text/FileError.h"
#include "text/LineReader.h"
#include "text/TextRules.h"

namespace tessary {

GrammarTable ReadGrammar(const std::string& learnerFolder) {
  LineReader reader(learnerFolder + "/grammar.txt");
  reader.ReadLine();  // the heading; a file of zero bytes fails here
  GrammarTable table;
  while (!reader.AtEnd()) {
    std::string_view line = AfterFirstTab(reader.ReadLine());
    GrammarEntry& entry = table.emplace_back();
    entry.Name.assign(Trim(FirstField(line)));
    line = AfterFirstTab(line);
    entry.Weight = static_cast<float>(LeadingNumber(FirstField(line)));
    if (std::isinf(entry.Weight)) {
      throw FileError(ErrorKind::Overflow, reader.Path(), reader.LineNumber());
    }
    line = AfterFirstTab(line);
    entry.Viols.assign(FirstField(line));
  }
  return table;
}

}  // namespace tessary
