/*
 * Checks that the two implementations of each decimal conversion agree: ReadDecimal against
 * ReadDecimalPortably, WriteDecimal against WriteDecimalPortably at a given precision, and
 * WriteShortestDecimal against WriteShortestDecimalPortably. Each helper runs both functions on
 * the same input and compares the end offset, the error code, and then either the raw bits of the
 * value read or the exact text written. Because values are compared bit for bit, results that
 * compare equal as numbers, such as 0 and -0, still count as different. Inputs come from
 * hand-picked edge lists and from fixed-seed generators, so a failure repeats on every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "text/DecimalConversion.h"

namespace tessary {
namespace {

// Hex of the value's bytes in memory order, two digits per byte with the high nibble first; on a
// little-endian machine 1.0 gives "000000000000f03f".
template <typename T>
std::string Bits(T value) {
  unsigned char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  std::string hex;
  for (unsigned char b : bytes)
    hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
  return hex;
}

// Both readers take the same prefix of text, fail the same way, and give
// the same value to the bit (or leave it as it was).
template <typename T>
void ExpectSameReading(const std::string& text) {
  // Both start at 7, so if one reader stores a value on failure and the other does not, the bit
  // comparison fails.
  T standard = T(7), portable = T(7);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const std::from_chars_result a = ReadDecimal(first, last, standard);
  const std::from_chars_result b = ReadDecimalPortably(first, last, portable);
  // Consumed lengths are compared as offsets from the start of the text.
  ASSERT_EQ(a.ptr - first, b.ptr - first) << text;
  ASSERT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec)) << text;
  ASSERT_EQ(Bits(standard), Bits(portable)) << text;
}

void ExpectSameWriting(double value, int precision) {
  char standard[128], portable[128];
  const std::to_chars_result a =
      WriteDecimal(standard, standard + sizeof standard, value, precision);
  const std::to_chars_result b =
      WriteDecimalPortably(portable, portable + sizeof portable, value, precision);
  ASSERT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec)) << value;
  // The failure message shows Bits(value) because default stream printing can round away the exact
  // double.
  ASSERT_EQ(std::string(standard, a.ptr), std::string(portable, b.ptr)) << Bits(value);
}

// The list covers empty and sign-only texts, trailing junk, unfinished exponents, forms such as
// hex, a leading '+' or a space, values at the ends of the float and double ranges, the smallest
// subnormals and their halfway points, exponents too large for any int, and digit strings longer
// than 17 digits whose rounding depends on the tail.
TEST(DecimalConversion, BothReadersAgreeOnEdgeCases) {
  for (const char* text : {"",
                           "-",
                           ".",
                           "-.",
                           "0",
                           "-0",
                           "1",
                           "1.",
                           ".5",
                           "5.25x",
                           "1e",
                           "1e+",
                           "1e-",
                           "1E5",
                           "1e+5",
                           "2.5e-3",
                           "1.5E+2y",
                           "0x1F",
                           "+1",
                           "--1",
                           " 1",
                           "1 ",
                           "1..2",
                           "3.4028235e38",
                           "3.4028236e38",
                           "3.40282357e38",
                           "1e39",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308",
                           "1e309",
                           "1e-45",
                           "7e-46",
                           "1.4e-45",
                           "1e-46",
                           "1e-320",
                           "4.9e-324",
                           "2.4703282292062328e-324",
                           "2.4703282292062327e-324",
                           "1e-400",
                           "0.000000000000000000000000000000000000000000000000001e-300",
                           "0e999999999999",
                           "1e99999999999999999999",
                           "1e-99999999999999999999",
                           "00000000000000000000001.5",
                           "0.30000000000000004441",
                           "9007199254740993",
                           "16777217",
                           "33554435.0000000001",
                           "123456789012345678901234567890123456789012345678901234567890e-50"}) {
    // Each text is read twice, once as a double and once as a float; float's narrower range makes
    // texts like "3.4028236e38" and "1e-46" edge cases only there.
    ExpectSameReading<double>(text);
    ExpectSameReading<float>(text);
  }
}

// Random decimals of every length and exponent, many of them near halfway
// between two values, and some beyond the ranges.
TEST(DecimalConversion, BothReadersAgreeOnRandomDecimals) {
  std::mt19937 random(29);
  for (int round = 0; round < 200000; ++round) {
    std::string text = random() % 4 == 0 ? "-" : "";
    // Every tenth round allows up to 40 digits and the rest up to 12. Zero digits is allowed,
    // which yields texts such as "-", "." or "e5".
    const int digits = std::uniform_int_distribution<int>(0, round % 10 == 0 ? 40 : 12)(random);
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    // The point is inserted at or after this index, so it never lands in front of the '-'.
    const size_t sign = text.empty() || text[0] != '-' ? 0 : 1;
    if (random() % 2) {
      text.insert(std::uniform_int_distribution<size_t>(sign, text.size())(random), ".");
    }
    if (random() % 2) {
      text += random() % 2 ? "e" : "E";
      if (random() % 3 == 0) text += random() % 2 ? "-" : "+";
      // Exponents from 0 to 340, with or without a sign, push values past both ends of the double
      // range.
      text += std::to_string(std::uniform_int_distribution<int>(0, 340)(random));
    }
    ExpectSameReading<double>(text);
    ExpectSameReading<float>(text);
  }
}

// Fixed values are written at each of the precisions 1, 6, 7, 9 and 17, then random floats are
// widened to double and written at precision 7.
TEST(DecimalConversion, BothWritersAgree) {
  std::mt19937 random(31);
  for (double value : {0.0, 1.0, 0.5, 1e-45, 3.4028234663852886e38, 1e21, 123456.5, 9999999.5, 1e-5,
                       0.0001, 1e16, 5e-324, 1.7976931348623157e308}) {
    for (int precision : {1, 6, 7, 9, 17}) ExpectSameWriting(value, precision);
  }
  for (int round = 0; round < 200000; ++round) {
    // The mask clears the sign bit and the lowest exponent bit, so the exponent field never
    // becomes all ones and the float is always finite and non-negative; for example, 0xffffffff
    // becomes 0x7f7fffff, the largest float.
    uint32_t bits = static_cast<uint32_t>(random()) & 0x7f7fffffu;
    float single;
    std::memcpy(&single, &bits, sizeof single);
    ExpectSameWriting(static_cast<double>(single), 7);
  }
}

// Both writers must succeed into buffers of kLongestShortestDecimal bytes before their texts are
// compared.
void ExpectSameShortest(double value) {
  char standard[kLongestShortestDecimal], portable[kLongestShortestDecimal];
  const std::to_chars_result a = WriteShortestDecimal(standard, standard + sizeof standard, value);
  const std::to_chars_result b =
      WriteShortestDecimalPortably(portable, portable + sizeof portable, value);
  ASSERT_EQ(static_cast<int>(a.ec), 0) << Bits(value);
  ASSERT_EQ(static_cast<int>(b.ec), 0) << Bits(value);
  ASSERT_EQ(std::string(standard, a.ptr), std::string(portable, b.ptr)) << Bits(value);
}

// The C library's way to the fewest digits against the standard library's,
// on the doubles where it could go wrong: every power of two (its next
// double below is nearer than the one above) and the doubles beside it,
// the subnormals, the ends of the range, short decimals, and random bits.
TEST(DecimalConversion, BothShortestWritersAgree) {
  // The fixed values include both zeros, the smallest subnormal of each sign, the values on either
  // side of the smallest normal, the largest double, and decimals whose shortest form is unusually
  // long or short.
  for (double value : {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308,
                       1.7976931348623157e308, -812.44, 0.6666667, 0.30000000000000004, 1e23,
                       9007199254740993.0, 123456789012345680.0}) {
    ExpectSameShortest(value);
  }
  // Covers every power of two from 2^-1074 to 2^1023 with both neighbours and both signs; at
  // 2^-1074 the lower neighbour is 0.
  for (int power = -1074; power <= 1023; ++power) {
    const double two = std::ldexp(1.0, power);
    for (double value : {two, std::nextafter(two, 0.0), std::nextafter(two, 2 * two)}) {
      ExpectSameShortest(value);
      ExpectSameShortest(-value);
    }
  }
  std::mt19937_64 random(37);
  for (int round = 0; round < 300000; ++round) {
    uint64_t bits = random();
    // Keeping only the fraction bits gives a zero exponent with no sign, so the value is a
    // positive subnormal or zero.
    if (round % 3 == 0) bits &= 0x000FFFFFFFFFFFFFu;  // a subnormal
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Random bits with an all-ones exponent decode as infinity or NaN, and those rounds are
    // skipped.
    if (!std::isfinite(value)) continue;
    ExpectSameShortest(value);
  }
  // Decimals of every length, most of them as a table holds them: a few
  // digits and a small exponent.
  for (int round = 0; round < 300000; ++round) {
    // One round in three takes up to 2^54 as its digits with a small exponent, one in three takes
    // exponents from -330 to 309, and the rest take digits below 10^8 with exponents from -28 to
    // 7.
    const uint64_t digits = round % 3 == 0 ? random() % (uint64_t{1} << 54) : random() % 100000000;
    const int exponent = round % 3 == 1 ? static_cast<int>(random() % 640) - 330
                                        : static_cast<int>(random() % 36) - 28;
    const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
    double value = 0;
    ReadDecimal(text.data(), text.data() + text.size(), value);
    ExpectSameShortest(value);
  }
}

}  // namespace
}  // namespace tessary
