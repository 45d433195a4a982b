#include "output/NumberText.h"

#include <charconv>
#include <cmath>

namespace tessary {

std::string NumberText(float value, const std::string& decimalSeparator) {
  if (value == 0) value = 0;  // turns -0 into +0
  char digits[64];
  // to_chars with a precision follows printf's %g, and never the C locale's point.
  std::to_chars_result result =
      std::to_chars(digits, digits + sizeof digits, std::fabs(static_cast<double>(value)),
                    std::chars_format::general, 7);
  std::string text;
  text.reserve(static_cast<size_t>(result.ptr - digits) + decimalSeparator.size() + 2);
  text += std::signbit(value) ? '-' : ' ';
  for (const char* c = digits; c != result.ptr; ++c) {
    if (*c == '.') {
      text += decimalSeparator;
    } else {
      text += *c == 'e' ? 'E' : *c;
    }
  }
  text += ' ';
  return text;
}

std::string NumberText(int32_t value) {
  std::string text = value < 0 ? "-" : " ";
  text += std::to_string(value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
  text += ' ';
  return text;
}

}  // namespace tessary
