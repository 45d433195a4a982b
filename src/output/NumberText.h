// How the interpreted file writes a weight or a grammar position.
#pragma once

#include <cstdint>
#include <string>

namespace tessary {

// A SPACE (or "-" for negatives), the digits, a trailing SPACE: ' 2.5 ', '-0.75 '.
// The digits are those of printf's "%.7G" for the single-precision value, with
// decimalSeparator in place of the point. Negative zero is written as zero.
std::string NumberText(float value, const std::string& decimalSeparator);

// ' 3 ' for 3, '-3 ' for -3.
std::string NumberText(int32_t value);

}  // namespace tessary
