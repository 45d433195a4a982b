#include "text/ShortDecimal.h"

#include <cstdint>
#include <cstring>

namespace tessary {
namespace {

// Why the value is LeadingSingle's: the digits form an integer m below 2^24
// and the value is m / 10^k with k <= 10. Both m and 10^k (= 2^k * 5^k, with
// 5^10 below 2^24) are floats exactly, and IEEE division rounds the exact
// quotient once to the nearest float, which is what LeadingSingle gives.
// A negative value is the same magnitude with its sign.
float Quotient(uint32_t mantissa, long fraction, bool negative) {
  static const float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                  1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  const float magnitude = static_cast<float>(mantissa) / kPowers[fraction];
  return negative ? -magnitude : magnitude;
}

constexpr uint64_t kEvery = 0x0101010101010101;  // a one in every byte
constexpr uint64_t kZeros = '0' * kEvery;

// The size bytes at p, 1 to 8 of them, as a word whose byte i (counted from
// the lowest) is p[i], and zeros above them: loads that overlap, with no
// byte outside the text read.
uint64_t Word(const char* p, size_t size) {
  if (size >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + size - 4, 4);
    return head | uint64_t{tail} << (8 * (size - 4));
  }
  const uint64_t first = static_cast<unsigned char>(p[0]);
  const uint64_t middle = static_cast<unsigned char>(p[size / 2]);
  const uint64_t last = static_cast<unsigned char>(p[size - 1]);
  return first | middle << (8 * (size / 2)) | last << (8 * (size - 1));
}

// ReadShortDecimal for the bytes after the sign, 1 to 8 of them, as a word.
bool ReadWord(const char* p, size_t size, bool negative, float* value) {
  uint64_t word = Word(p, size);
  // The high bit of the byte of the first '.': a byte of word ^ '.' is zero
  // exactly there (the zeros above the text are not), and (x & 0x7F) + 0x7F
  // sets the high bit of a byte of x that is not zero, with no carry into
  // the next byte.
  const uint64_t x = word ^ ('.' * kEvery);
  const uint64_t low7 = 0x7F * kEvery;
  const uint64_t points = ~(((x & low7) + low7) | x) & (0x80 * kEvery);
  size_t digits = size;
  long fraction = 0;
  if (points != 0) {
    // The bytes after the point move down over it; a second point stays,
    // and fails as no digit below.
    const int point = __builtin_ctzll(points) / 8;
    const uint64_t before = (uint64_t{1} << (8 * point)) - 1;
    word = (word & before) | ((word >> 8) & ~before);
    digits = size - 1;
    fraction = static_cast<long>(digits) - point;
  }
  if (digits == 0) return false;
  // The digits at the top of the word, after leading '0's: eight digits,
  // the first in the lowest byte, whose value is the digits' own.
  const unsigned shift = static_cast<unsigned>(8 * (8 - digits));  // at most 56
  word = (word << shift) | (kZeros & ~(~uint64_t{0} << shift));
  // Every byte is a digit: its high half is 3, and so is that of the byte
  // plus 6. A byte that is no digit fails one of the two, whatever a carry
  // out of it does to the bytes above.
  const uint64_t high = 0xF0 * kEvery;
  if (((word & high) | (((word + 6 * kEvery) & high) >> 4)) != 0x33 * kEvery) return false;
  // Pairs, then fours, then all eight digits joined, each step in one multiply.
  word = ((word & 0x0F * kEvery) * (10 * 256 + 1)) >> 8;
  word = ((word & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
  const uint32_t mantissa = static_cast<uint32_t>(
      ((word & 0x0000FFFF0000FFFF) * (10000 * (uint64_t{1} << 32) + 1)) >> 32);
  // Zero is left to the general reader, which decides the sign of a zero.
  if (mantissa == 0 || mantissa >= 10000000) return false;
  *value = Quotient(mantissa, fraction, negative);
  return true;
}

}  // namespace

bool ReadShortDecimal(std::string_view s, float* value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const char* p = s.data();
  size_t size = s.size();
  const bool negative = size != 0 && *p == '-';
  if (size != 0 && (*p == '-' || *p == '+')) {
    ++p;
    --size;
  }
  if (size >= 1 && size <= 8) return ReadWord(p, size, negative, value);
#endif
  return ReadShortDecimalByBytes(s, value);
}

bool ReadShortDecimalByBytes(std::string_view s, float* value) {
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
  *value = Quotient(mantissa, fraction, negative);
  return true;
}

}  // namespace tessary
