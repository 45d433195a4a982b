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
    GrammarEntry entry;
    entry.Name = std::string(Trim(FirstField(line)));
    line = AfterFirstTab(line);
    entry.Weight = static_cast<float>(LeadingNumber(FirstField(line)));
    if (std::isinf(entry.Weight)) {
      throw FileError(ErrorKind::Overflow, reader.Path(), reader.NextLineNumber() - 1);
    }
    line = AfterFirstTab(line);
    entry.Viols = std::string(FirstField(line));
    table.push_back(std::move(entry));
  }
  return table;
}

}  // namespace tessary
