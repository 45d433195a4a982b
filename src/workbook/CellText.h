// A field of the interpreted file as the text of a workbook cell: UTF-8 that
// XML can carry, as long as a cell may hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessary {

// The most characters a cell holds, counted as the spreadsheet counts them:
// in UTF-16 units, so a character beyond U+FFFF counts twice.
inline constexpr size_t kCellCharacterLimit = 32767;

struct CellText {
  std::string Text;  // UTF-8, with the format's escapes
  bool Cut = false;  // the field was longer than the limit
};

// The characters of field: its UTF-8 when it is valid UTF-8, otherwise each
// byte as its Windows-1252 character.
std::u32string Characters(std::string_view field);

// Appends character c to out in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The cell text for field: the field itself when it is valid UTF-8,
// otherwise each byte as its Windows-1252 character. Characters that XML
// cannot hold (NUL, the control characters other than TAB and LF, CR, U+FFFE
// and U+FFFF) are written as the format's _xHHHH_ escapes, and a literal
// "_xHHHH_" in the field has its underscore escaped, so that a reader gives
// back the field exactly. Cut at a whole character, never inside an escape,
// so that the text, escapes included, stays within limit.
CellText ToCellText(std::string_view field, size_t limit = kCellCharacterLimit);

}  // namespace tessary
