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
  // The value of the digits read has as many digits as there are from the
  // first nonzero one on: it stays below 10^7 exactly while at most 7 are
  // read, and below that, one more digit cannot overflow it.
  uint32_t mantissa = 0;
  const char* point = nullptr;
  for (; p != end; ++p) {
    const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
    if (digit <= 9) {
      mantissa = mantissa * 10 + digit;
      if (mantissa >= 10000000) return false;
    } else if (*p == '.' && point == nullptr) {
      point = p;
    } else {
      return false;
    }
  }
  // Every byte after the point is a digit. No digits, or only zeros, are
  // left to the general reader.
  const long fraction = point == nullptr ? 0 : end - point - 1;
  if (mantissa == 0 || fraction > 10) return false;
  const float magnitude = static_cast<float>(mantissa) / kPowers[fraction];
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace tessary
