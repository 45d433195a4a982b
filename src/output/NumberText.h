// How the interpreted file writes a weight or a grammar position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessary {

// The most bytes WriteNumberText writes for a float, besides the separator:
// a sign, seven digits, "0.000" before them or "E-45" after, and the
// closing SPACE, with room to spare.
inline constexpr size_t kLongestFloatText = 24;
// The most bytes WriteNumberText writes for an integer: '-2147483648 '.
inline constexpr size_t kLongestIntegerText = 12;

// A SPACE (or "-" for negatives), the digits, a trailing SPACE: ' 2.5 ', '-0.75 '.
// The digits are those of printf's "%.7G" for the single-precision value, with
// decimalSeparator in place of the point. Negative zero is written as zero.
std::string NumberText(float value, const std::string& decimalSeparator);
// The same text written at to; returns the byte after it.
// REQUIRES: to has room for kLongestFloatText + decimalSeparator.size() bytes.
char* WriteNumberText(float value, std::string_view decimalSeparator, char* to);

// ' 3 ' for 3, '-3 ' for -3.
std::string NumberText(int32_t value);
// The same text written at to; returns the byte after it.
// REQUIRES: to has room for kLongestIntegerText bytes.
char* WriteNumberText(int32_t value, char* to);

}  // namespace tessary
