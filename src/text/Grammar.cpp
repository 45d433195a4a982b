#include "text/Grammar.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/FileError.h"
#include "text/LineReader.h"
#include "text/ShortDecimal.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

// The fields of a grammar line that a table keeps: the name trimmed, the
// weight and the violations as found.
struct GrammarFields {
  std::string_view name;
  std::string_view weight;
  std::string_view viols;
};

// The fields of any line, whose first TAB the reader found at firstTab
// (npos when there is none).
GrammarFields CutFields(std::string_view line, size_t firstTab) {
  std::string_view rest =
      firstTab == std::string_view::npos ? std::string_view() : line.substr(firstTab + 1);
  GrammarFields fields;
  fields.name = Trim(FirstField(rest));
  rest = AfterFirstTab(rest);
  fields.weight = FirstField(rest);
  fields.viols = FirstField(AfterFirstTab(rest));
  return fields;
}

// Sets *second and *third to the last two TABs of the line at begin when
// both are among its last 16 bytes, and those bytes lie after its first TAB,
// at firstTab: found in one compare of the 16 bytes. False otherwise.
bool LastTwoTabs(const char* begin, size_t size, size_t firstTab, const char** second,
                 const char** third) {
#if defined(__SSE2__)
  if (size - firstTab - 1 >= 16) {
    const char* const window = begin + size - 16;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
    unsigned tabs =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))));
    if ((tabs & (tabs - 1)) != 0) {  // at least two
      const int last = 31 - __builtin_clz(tabs);
      tabs &= ~(1u << last);
      *third = window + last;
      *second = window + (31 - __builtin_clz(tabs));
      return true;
    }
  }
#else
  static_cast<void>(begin), static_cast<void>(size), static_cast<void>(firstTab);
  static_cast<void>(second), static_cast<void>(third);
#endif
  return false;
}

// CutFields for a line of exactly three TABs, as nearly every line is: the
// weight and the violations are short, so the two TABs after the name are
// found from the line's end, with no search through the name.
GrammarFields CutThreeTabs(std::string_view line, size_t firstTab) {
  const char* const begin = line.data();
  const char* second = nullptr;
  const char* third = nullptr;
  if (!LastTwoTabs(begin, line.size(), firstTab, &second, &third)) {
    third = begin + line.size();
    // Both loops end at a TAB after the first: the line holds three.
    while (*--third != '\t') {
    }
    second = third;
    while (*--second != '\t') {
    }
  }
  GrammarFields fields;
  fields.name = Trim(
      std::string_view(begin + firstTab + 1, static_cast<size_t>(second - begin) - firstTab - 1));
  fields.weight = std::string_view(second + 1, static_cast<size_t>(third - second - 1));
  fields.viols = std::string_view(third + 1, static_cast<size_t>(begin + line.size() - third - 1));
  return fields;
}

GrammarTable ReadGrammarFile(const std::string& path, FileVersion* version) {
  LineReader reader(path);
  if (version != nullptr) version->Check(reader.Source(), path);
  reader.ReadLine();  // the heading; a file of zero bytes fails here
  GrammarTable table;
  table.Reserve(reader.LinesLeftAtMost());  // no room to spare, and no copy as it grows
  while (!reader.AtEnd()) {
    const std::string_view read = reader.ReadLine();
    const GrammarFields fields = reader.LastTabs() == 3 ? CutThreeTabs(read, reader.LastFirstTab())
                                                        : CutFields(read, reader.LastFirstTab());
    const std::string_view weight = fields.weight;
    float value = 0;
    if (!ReadShortDecimal(weight, &value)) value = LeadingSingle(weight);
    if (std::isinf(value)) {
      throw FileError(ErrorKind::Overflow, reader.Path(), reader.LineNumber());
    }
    table.Add(fields.name, value, fields.viols);
  }
  if (version != nullptr) version->Check(reader.Source(), path);
  return table;
}

}  // namespace

GrammarTable ReadGrammar(const std::string& path, FileVersion* version) {
  return BlamingMemoryOn(path, [&] { return ReadGrammarFile(path, version); });
}

}  // namespace tessary
