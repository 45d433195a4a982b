// Fields as cell texts: UTF-8 kept, Windows-1252 converted, what XML cannot
// hold escaped, and the cell's limit kept at a whole character.
#include <gtest/gtest.h>

#include <string>

#include "workbook/CellText.h"

namespace tessary {
namespace {

TEST(CellText, GivesBackTheFieldAsAReaderReadsIt) {
  const struct {
    const char* what;
    std::string field;
    std::string text;
  } cases[] = {
      {"plain", "no clusters", "no clusters"},
      {"TAB and LF stay", "a\tb\nc", "a\tb\nc"},
      {"IPA", "\xC5\x8B\xC9\x99", "\xC5\x8B\xC9\x99"},
      {"accent, UTF-8", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"accent, Windows-1252", "caf\xE9", "caf\xC3\xA9"},
      {"euro, Windows-1252", "\x80", "\xE2\x82\xAC"},
      {"unassigned Windows-1252 byte", "\x81", "\xC2\x81"},
      {"one bad byte makes the field Windows-1252", "\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
      {"overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"NUL", std::string("a\0b", 3), "a_x0000_b"},
      {"control character", "a\x01", "a_x0001_"},
      {"CR", "a\rb", "a_x000D_b"},
      {"U+FFFE", "\xEF\xBF\xBE", "_xFFFE_"},
      {"a literal escape", "_x0041_", "_x005F_x0041_"},
      {"not an escape", "_x41_ a_b _xZZZZ_", "_x41_ a_b _xZZZZ_"},
      {"beyond U+FFFF", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    const CellText cell = ToCellText(c.field);
    EXPECT_EQ(cell.Text, c.text) << c.what;
    EXPECT_FALSE(cell.Cut) << c.what;
  }
}

TEST(CellText, LongFieldsAreCutAtAWholeCharacter) {
  const struct {
    const char* what;
    std::string field;
    size_t limit;
    std::string text;
    bool cut;
  } cases[] = {
      {"at the limit", "abcde", 5, "abcde", false},
      {"beyond it", "abcdefg", 5, "abcde", true},
      {"two-byte characters count once", "\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9",
       false},
      {"a character beyond U+FFFF counts twice", "ab\xF0\x9F\x98\x80", 3, "ab", true},
      {"an escape is never split", "abc\x01", 5, "abc", true},
      {"an escape counts whole", "a\x01", 8, "a_x0001_", false},
  };
  for (const auto& c : cases) {
    const CellText cell = ToCellText(c.field, c.limit);
    EXPECT_EQ(cell.Text, c.text) << c.what;
    EXPECT_EQ(cell.Cut, c.cut) << c.what;
  }
  EXPECT_FALSE(ToCellText(std::string(kCellCharacterLimit, 'x')).Cut);
  EXPECT_EQ(ToCellText(std::string(kCellCharacterLimit + 1, 'x')).Text,
            std::string(kCellCharacterLimit, 'x'));
}

}  // namespace
}  // namespace tessary
