// The small text rules that every part of Tessary shares: fields, TABs, trimming, numbers.
// Texts are bytes; only TAB, LF, CR and SPACE mean anything of their own.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessary {

// The text before the first TAB; all of s when it holds no TAB.
inline std::string_view FirstField(std::string_view s) {
  const void* tab = s.empty() ? nullptr : std::memchr(s.data(), '\t', s.size());
  return tab == nullptr
             ? s
             : s.substr(0, static_cast<size_t>(static_cast<const char*>(tab) - s.data()));
}

// The text after the first TAB; empty when s holds no TAB.
inline std::string_view AfterFirstTab(std::string_view s) {
  const void* tab = s.empty() ? nullptr : std::memchr(s.data(), '\t', s.size());
  return tab == nullptr
             ? std::string_view()
             : s.substr(static_cast<size_t>(static_cast<const char*>(tab) - s.data()) + 1);
}

// The number of TAB characters in MyString.
int32_t NumberOfTabs(std::string_view MyString);

// s without its leading and trailing SPACEs, as Trim gives it, which calls
// this for a text that starts or ends with a SPACE.
std::string_view TrimSpaces(std::string_view s);

// s without its leading and trailing SPACEs (code 32 only; TAB, CR and LF stay).
// Most texts neither start nor end with a SPACE: those come back without a call.
inline std::string_view Trim(std::string_view s) {
  return s.empty() || (s.front() != ' ' && s.back() != ' ') ? s : TrimSpaces(s);
}

// Exact equality: same length, same bytes. No case folding, no locale.
inline bool TextEquals(std::string_view a, std::string_view b) { return a == b; }

// The number at the start of s, after every SPACE, TAB and LF in s is removed:
// optional sign, digits with at most one ".", optional exponent (E or D, either
// case). Reading stops at the first byte that cannot continue the number; no
// digits read as 0. "." is the only decimal separator. Values beyond the range
// of double become infinities.
// The value is the text's exact decimal value rounded to the nearest double,
// however long its digits and exponent are.
double LeadingNumber(std::string_view s);

// LeadingNumber rounded once, from the exact decimal value, to single
// precision; infinities beyond the range of float.
float LeadingSingle(std::string_view s);

}  // namespace tessary
