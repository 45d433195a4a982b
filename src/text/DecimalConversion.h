// The exact conversions between decimal text and binary floating point that
// the readers of numbers and the writer of weights rest on: the standard
// library's from_chars and to_chars where the toolchain has them for
// floating point, else the C library's strtod and snprintf, which round as
// exactly, in the C locale. Both ways are built everywhere, so that a test
// can hold one against the other.
#pragma once

#include <charconv>
#include <cstddef>

namespace tessary {

// What std::from_chars in the general format gives for [first, last): the
// longest prefix of the form digits, an optional "." and digits, an optional
// exponent (e or E, an optional sign, digits), with an optional leading "-",
// rounded once to the nearest value. invalid_argument with ptr == first when
// there are no digits; result_out_of_range, value untouched, when the value
// is beyond the type's range or a nonzero value rounds to zero.
// REQUIRES: text that starts with "inf" or "nan" is refused by the caller
// first: the standard library reads it, the C library's way does not.
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value);
std::from_chars_result ReadDecimal(const char* first, const char* last, float& value);

// What std::to_chars(first, last, value, std::chars_format::general,
// precision) writes: printf's "%.<precision>g" digits, "." as the point.
std::to_chars_result WriteDecimal(char* first, char* last, double value, int precision);

// The most bytes WriteShortestDecimal writes: "-2.2250738585072014e-308".
inline constexpr size_t kLongestShortestDecimal = 24;

// What std::to_chars(first, last, value, std::chars_format::scientific)
// writes: the fewest significant digits that read back as value, of those
// the nearest to it, in printf's "%e" form: "-8.1244e+02", "1e-05", "-0e+00".
// REQUIRES: value is finite.
std::to_chars_result WriteShortestDecimal(char* first, char* last, double value);

// The same by the C library alone: the way taken where the standard library
// lacks the floating-point conversions.
std::from_chars_result ReadDecimalPortably(const char* first, const char* last, double& value);
std::from_chars_result ReadDecimalPortably(const char* first, const char* last, float& value);
std::to_chars_result WriteDecimalPortably(char* first, char* last, double value, int precision);
// (Its fewest digits of most numbers come from plain arithmetic instead.)
std::to_chars_result WriteShortestDecimalPortably(char* first, char* last, double value);

}  // namespace tessary
