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
  const char* p = s.data();
  const char* const end = p + s.size();
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '-' || *p == '+')) ++p;
  uint32_t mantissa = 0;
  int digits = 0;  // from the first nonzero one on: a leading zero adds none
  bool anyDigit = false;
  const char* point = nullptr;
  for (; p != end; ++p) {
    const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
    if (digit <= 9) {
      mantissa = mantissa * 10 + digit;  // at most 7 digits so far: below 2^24
      digits += mantissa != 0;
      if (digits > 7) return false;  // 10^7 - 1 is below 2^24
      anyDigit = true;
    } else if (*p == '.' && point == nullptr) {
      point = p;
    } else {
      return false;
    }
  }
  // Every byte after the point is a digit.
  const long fraction = point == nullptr ? 0 : end - point - 1;
  if (!anyDigit || mantissa == 0 || fraction > 10) return false;
  const float magnitude = static_cast<float>(mantissa) / kPowers[fraction];
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace tessary
