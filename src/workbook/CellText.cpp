#include "workbook/CellText.h"

#include <algorithm>
#include <cstdint>

namespace tessary {
namespace {

// Windows-1252 at 0x80 to 0x9F; its five unassigned bytes keep their own
// code points, as Windows itself maps them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the valid UTF-8 sequence at the start of s, or 0 when none
// starts there (overlong forms, surrogates and values beyond U+10FFFF are not valid).
size_t Utf8Length(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<uint8_t>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t length = Utf8Length(s.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool IsHexDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether "_xHHHH_", which a reader would take for an escape, starts at
// field[i]. Its seven characters are ASCII, and in UTF-8 as in Windows-1252
// an ASCII byte is the character itself while no other byte is ASCII, so the
// bytes tell what the characters would.
bool StartsWithEscape(std::string_view field, size_t i) {
  const auto hex = [](char c) { return IsHexDigit(static_cast<unsigned char>(c)); };
  return field.size() - i >= 7 && field[i] == '_' && field[i + 1] == 'x' && hex(field[i + 2]) &&
         hex(field[i + 3]) && hex(field[i + 4]) && hex(field[i + 5]) && field[i + 6] == '_';
}

bool NeedsEscape(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF;
}

// An escape is seven characters, "_x", four hex digits and "_".
constexpr size_t kEscapeLength = 7;

void AppendEscape(std::string& out, char32_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "_x";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  out += '_';
}

// The character of the valid UTF-8 sequence of length bytes at s[i].
char32_t DecodeUtf8(std::string_view s, size_t i, size_t length) {
  constexpr char32_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = static_cast<uint8_t>(s[i]) & kLeadBits[length];
  for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3Fu);
  return c;
}

char32_t Windows1252(char byte) {
  const auto b = static_cast<uint8_t>(byte);
  return b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t{b};
}

bool IsPlainAscii(char c) { return c >= 0x20 && c < 0x7F && c != '_'; }

// Nothing to convert, escape or cut: printable ASCII, TAB and LF, no underscore.
bool IsPlain(std::string_view field, size_t limit) {
  if (field.size() > limit) return false;
  for (char c : field) {
    if (!IsPlainAscii(c) && c != '\t' && c != '\n') return false;
  }
  return true;
}

}  // namespace

std::u32string Characters(std::string_view field) {
  std::u32string characters;
  characters.reserve(field.size());
  if (!IsValidUtf8(field)) {
    for (char byte : field) characters += Windows1252(byte);
    return characters;
  }
  for (size_t i = 0; i < field.size();) {
    const size_t length = Utf8Length(field.substr(i));
    characters += DecodeUtf8(field, i, length);
    i += length;
  }
  return characters;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

CellText ToCellText(std::string_view field, size_t limit) {
  CellText cell;
  if (IsPlain(field, limit)) {
    cell.Text = field;
    return cell;
  }
  // One pass, character by character: valid UTF-8 is copied as it stands,
  // Windows-1252 converted, and what needs it escaped, within the limit.
  const bool utf8 = IsValidUtf8(field);
  std::string& out = cell.Text;
  out.reserve(field.size() + field.size() / 2);
  size_t units = 0;  // UTF-16 units written
  for (size_t i = 0; i < field.size();) {
    // A run of printable ASCII other than the underscore is the same in
    // both encodings, needs no escape and counts a unit a byte.
    size_t run = i;
    while (run < field.size() && IsPlainAscii(field[run])) ++run;
    if (run > i) {
      const size_t taken = std::min(run - i, limit - units);
      out.append(field.data() + i, taken);
      units += taken;
      if (taken < run - i) {
        cell.Cut = true;
        break;
      }
      i = run;
      continue;
    }
    const size_t length = utf8 ? Utf8Length(field.substr(i)) : 1;
    const char32_t c = utf8 ? DecodeUtf8(field, i, length) : Windows1252(field[i]);
    // An escaped underscore: a reader then gives back the underscore itself.
    const bool escape = NeedsEscape(c) || (c == '_' && StartsWithEscape(field, i));
    const size_t pieceUnits = escape ? kEscapeLength : c >= 0x10000 ? 2 : 1;
    if (units + pieceUnits > limit) {
      cell.Cut = true;
      break;
    }
    units += pieceUnits;
    if (escape) {
      AppendEscape(out, c);
    } else if (utf8 && length > 1) {
      out.append(field.data() + i, length);
    } else {
      AppendUtf8(out, c);
    }
    i += length;
  }
  return cell;
}

}  // namespace tessary
