#include "text/Grammar.h"

#include <cmath>

#include "io/FileError.h"
#include "text/LineReader.h"
#include "text/ShortDecimal.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

GrammarTable ReadGrammarFile(const std::string& path) {
  LineReader reader(path);
  reader.ReadLine();  // the heading; a file of zero bytes fails here
  GrammarTable table;
  table.reserve(reader.LinesLeftAtMost());  // no room to spare, and no copy as it grows
  while (!reader.AtEnd()) {
    std::string_view line = AfterFirstTab(reader.ReadLine());
    GrammarEntry& entry = table.emplace_back();
    entry.Name.assign(Trim(FirstField(line)));
    line = AfterFirstTab(line);
    const std::string_view weight = FirstField(line);
    if (!ReadShortDecimal(weight, &entry.Weight)) entry.Weight = LeadingSingle(weight);
    if (std::isinf(entry.Weight)) {
      throw FileError(ErrorKind::Overflow, reader.Path(), reader.LineNumber());
    }
    line = AfterFirstTab(line);
    entry.Viols.assign(FirstField(line));
  }
  return table;
}

}  // namespace

GrammarTable ReadGrammar(const std::string& path) {
  return BlamingMemoryOn(path, [&] { return ReadGrammarFile(path); });
}

}  // namespace tessary
