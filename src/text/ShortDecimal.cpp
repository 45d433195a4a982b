#include "text/ShortDecimal.h"

#include <cstdint>

namespace tessary {

// Why this is LeadingSingle's value: the digits form an integer m below 2^24
// and the value is m / 10^k with k <= 10. Both m and 10^k (= 2^k * 5^k, with
// 5^10 below 2^24) are floats exactly, and IEEE division rounds the exact
// quotient once to the nearest float, which is what LeadingSingle gives.
// A negative value is the same magnitude with its sign; zero is left to the
// general reader, which decides the sign of a zero.
bool ReadShortDecimal(std::string_view s, float* value) {
  static const float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                  1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) ++i;
  uint32_t digits = 0;
  uint32_t mantissa = 0;
  int fraction = -1;  // digits after the point; -1 before any point
  bool anyDigit = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (fraction >= 0 && ++fraction > 10) return false;
      if (mantissa == 0 && c == '0') continue;  // a leading zero adds no digit
      if (++digits > 7) return false;           // 10^7 - 1 is below 2^24
      mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
    } else if (c == '.' && fraction < 0) {
      fraction = 0;
    } else {
      return false;
    }
  }
  if (!anyDigit || mantissa == 0) return false;
  const float magnitude = static_cast<float>(mantissa) / kPowers[fraction < 0 ? 0 : fraction];
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace tessary
