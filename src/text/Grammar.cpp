#include "text/Grammar.h"

#include <cmath>
#include <cstring>
#include <new>

#include "io/FileError.h"
#include "text/LineReader.h"
#include "text/ShortCopy.h"
#include "text/ShortDecimal.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

uint32_t Length(size_t size) {
  if (size > UINT32_MAX) throw std::bad_alloc();
  return static_cast<uint32_t>(size);
}

GrammarTable ReadGrammarFile(const std::string& path) {
  LineReader reader(path);
  reader.ReadLine();  // the heading; a file of zero bytes fails here
  GrammarTable table;
  table.Reserve(reader.LinesLeftAtMost());  // no room to spare, and no copy as it grows
  while (!reader.AtEnd()) {
    const std::string_view read = reader.ReadLine();
    // The reader found the first TAB as it read the line.
    const size_t firstTab = reader.LastFirstTab();
    std::string_view line =
        firstTab == std::string_view::npos ? std::string_view() : read.substr(firstTab + 1);
    const std::string_view name = Trim(FirstField(line));
    line = AfterFirstTab(line);
    const std::string_view weight = FirstField(line);
    float value = 0;
    if (!ReadShortDecimal(weight, &value)) value = LeadingSingle(weight);
    if (std::isinf(value)) {
      throw FileError(ErrorKind::Overflow, reader.Path(), reader.LineNumber());
    }
    table.Add(name, value, FirstField(AfterFirstTab(line)));
  }
  return table;
}

}  // namespace

GrammarEntry& GrammarTable::Add(std::string_view name, float weight, std::string_view viols) {
  const uint32_t nameLength = Length(name.size());
  const uint32_t violsLength = Length(viols.size());
  const char* text = "";
  if (nameLength + size_t{violsLength} > 0) {
    char* bytes = bytes_.Allocate(name.size() + viols.size());
    CopyShort(CopyShort(bytes, name), viols);
    text = bytes;
  }
  GrammarEntry& entry = entries_.emplace_back();
  entry.Weight = weight;
  entry.text_ = text;
  entry.nameLength_ = nameLength;
  entry.violsLength_ = violsLength;
  return entry;
}

GrammarTable ReadGrammar(const std::string& path) {
  return BlamingMemoryOn(path, [&] { return ReadGrammarFile(path); });
}

}  // namespace tessary
