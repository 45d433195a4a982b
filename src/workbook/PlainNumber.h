// Which texts the workbook stores as numbers: plain decimal numbers only, so
// that no annotation, date-like or percent-like text ever changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessary {

// The value of text when, without its leading and trailing SPACEs, it is a
// plain decimal number: an optional sign, digits with at most one point and
// at least one digit, and an optional exponent (E or e, an optional sign,
// digits). ".0004", "5." and "1.2E-05" are numbers; "<.001", "1,5", "10%",
// "0x1F" and "" are not. A value beyond the range of a double, or a nonzero
// one too small for it, is not a number either: the cell could not show it.
std::optional<double> PlainNumber(std::string_view text);

// The same for a number printed with decimalSeparator in place of the point,
// as the interpreted file prints weights: " 4,25 " with "," is 4.25.
std::optional<double> PrintedNumber(std::string_view text, const std::string& decimalSeparator);

}  // namespace tessary
