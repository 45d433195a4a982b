#include "text/Grammar.h"

#include <cmath>
#include <new>

#include "text/FileError.h"
#include "text/LineReader.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

GrammarTable ReadGrammarFile(const std::string& path) {
  LineReader reader(path);
  reader.ReadLine();  // the heading; a file of zero bytes fails here
  GrammarTable table;
  while (!reader.AtEnd()) {
    std::string_view line = AfterFirstTab(reader.ReadLine());
    GrammarEntry& entry = table.emplace_back();
    entry.Name.assign(Trim(FirstField(line)));
    line = AfterFirstTab(line);
    entry.Weight = LeadingSingle(FirstField(line));
    if (std::isinf(entry.Weight)) {
      throw FileError(ErrorKind::Overflow, reader.Path(), reader.LineNumber());
    }
    line = AfterFirstTab(line);
    entry.Viols.assign(FirstField(line));
  }
  return table;
}

}  // namespace

GrammarTable ReadGrammar(const std::string& learnerFolder) {
  const std::string path = learnerFolder + "/grammar.txt";
  try {
    return ReadGrammarFile(path);
  } catch (const std::bad_alloc&) {
    throw FileError(ErrorKind::OutOfMemory, path);
  }
}

}  // namespace tessary
