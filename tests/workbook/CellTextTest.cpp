// Fields as cell texts: UTF-8 kept, Windows-1252 converted, what XML cannot
// hold escaped, and the cell's limit kept at a whole character.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "workbook/CellText.h"

namespace tessary {
namespace {

// The rule written plainly, one character at a time over Characters(): the
// twin that the one-pass conversion is compared with.
CellText PlainCellText(std::string_view field, size_t limit) {
  // Decoding the whole field first lets every later step look at characters rather than bytes. The
  // cases below show that a field holding any byte that is not valid UTF-8 is decoded wholly as
  // Windows-1252.
  const std::u32string characters = Characters(field);
  const auto hex = [](char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  };
  CellText cell;
  size_t units = 0;
  for (size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    // A field text of the form _xHHHH_ would read back as an escape, so only its leading
    // underscore is escaped, as _x005F_; the rest is copied on the following rounds. For example,
    // "_x0041_" gives "_x005F_x0041_". The size check keeps i+1 to i+6 inside the string.
    const bool literalEscape = c == '_' && characters.size() - i >= 7 && characters[i + 1] == 'x' &&
                               hex(characters[i + 2]) && hex(characters[i + 3]) &&
                               hex(characters[i + 4]) && hex(characters[i + 5]) &&
                               characters[i + 6] == '_';
    // Below 0x20, only TAB and LF stay as they are. CR is escaped too, as the "CR" case shows, and
    // so are U+FFFE and U+FFFF.
    const bool control = (c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF;
    std::string piece;
    if (control || literalEscape) {
      char escape[8];
      // Escapes are made only for code points up to 0xFFFF ('_' is 0x5F), so %04X gives exactly
      // four digits. The escape is then 7 bytes plus the terminating NUL, which fits escape[8].
      std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(c));
      piece = escape;
    } else {
      AppendUtf8(piece, c);
    }
    // The limit is counted in UTF-16 units. An escape counts as its 7 characters, a character
    // beyond U+FFFF as 2 and any other as 1. For example, "ab" plus an emoji with limit 3 gives 1,
    // 2, then 4 > 3, so only "ab" is kept.
    const size_t pieceUnits = control || literalEscape ? piece.size() : c >= 0x10000 ? 2 : 1;
    // A piece that does not fit ends the text there, whole; an escape is never split. Cut is set
    // only when something is dropped, so a field exactly at the limit is not cut.
    if (units + pieceUnits > limit) {
      cell.Cut = true;
      break;
    }
    units += pieceUnits;
    cell.Text += piece;
  }
  return cell;
}

// Each case uses the default limit, so none of them may be cut.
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
  // A field of exactly kCellCharacterLimit ASCII characters is kept whole; one character more
  // drops only that last character.
  EXPECT_FALSE(ToCellText(std::string(kCellCharacterLimit, 'x')).Cut);
  EXPECT_EQ(ToCellText(std::string(kCellCharacterLimit + 1, 'x')).Text,
            std::string(kCellCharacterLimit, 'x'));
}

TEST(CellText, OnePassMatchesThePlainRule) {
  // Pieces that meet at every boundary: ASCII, escapes and near-escapes,
  // controls, UTF-8 of every length, and bytes that make a field Windows-1252.
  const std::string pieces[] = {"a",
                                "_",
                                "x",
                                "0F",
                                "_x00",
                                "_x0041_",
                                "\x01",
                                "\r",
                                "\t",
                                "\n",
                                "\xC3\xA9",
                                "\xE9",
                                "\x80",
                                "\xF0\x9F\x98\x80",
                                "\xEF\xBF\xBE",
                                "\xED\xA0\x80",
                                "\xC0",
                                std::string(1, '\0')};
  // The fixed seed makes every round reproducible, and a failing round reports its number and
  // limit.
  std::mt19937 random(19);
  // Counts start at 0, so the empty field is tried. Limits of 0 to 40 cut often, and limit 0 cuts
  // any nonempty field.
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), count(0, 12), limit(0, 40);
  for (int round = 0; round < 100000; ++round) {
    std::string field;
    for (size_t n = count(random); n > 0; --n) field += pieces[piece(random)];
    // Twelve pieces give at most 84 units, so even rounds, at the full limit, check conversion
    // alone without cutting.
    const size_t cellLimit = round % 2 == 0 ? kCellCharacterLimit : limit(random);
    const CellText fast = ToCellText(field, cellLimit);
    const CellText plain = PlainCellText(field, cellLimit);
    ASSERT_EQ(fast.Text, plain.Text) << "round " << round << ", limit " << cellLimit;
    ASSERT_EQ(fast.Cut, plain.Cut) << "round " << round << ", limit " << cellLimit;
  }
}

}  // namespace
}  // namespace tessary
