#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "output/NumberText.h"

namespace tessary {
namespace {

TEST(NumberText, WritesSinglePrecisionLikePrintfG7) {
  struct Case {
    float value;
    const char* expected;
  } cases[] = {
      {2.5f, " 2.5 "},
      {-0.75f, "-0.75 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {1.0f / 3.0f, " 0.3333333 "},
      {0.5f, " 0.5 "},
      {-1.0f, "-1 "},
      {10000000.0f, " 1E+07 "},
      {12345678.0f, " 1.234568E+07 "},
      {9999999.0f, " 9999999 "},
      {0.0001f, " 0.0001 "},
      {0.00001f, " 1E-05 "},
      {100.0f, " 100 "},
      {FLT_MAX, " 3.402823E+38 "},
      {-FLT_MIN, "-1.175494E-38 "},
      {1e-45f, " 1.401298E-45 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.value, "."), c.expected) << c.value;
  }
}

TEST(NumberText, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(NumberText(2.5f, ","), " 2,5 ");
  EXPECT_EQ(NumberText(12345678.0f, ","), " 1,234568E+07 ");
  EXPECT_EQ(NumberText(3.0f, ","), " 3 ");
  // Separators of more than one byte, one longer than the text on the stack.
  EXPECT_EQ(NumberText(0.001f, "::"), " 0::001 ");
  EXPECT_EQ(NumberText(-1.5E+20f, "::"), "-1::5E+20 ");
  const std::string longSeparator(30, '#');
  EXPECT_EQ(NumberText(1.5f, longSeparator), " 1" + longSeparator + "5 ");
}

TEST(NumberText, WritesIntegers) {
  EXPECT_EQ(NumberText(3), " 3 ");
  EXPECT_EQ(NumberText(0), " 0 ");
  EXPECT_EQ(NumberText(-3), "-3 ");
  EXPECT_EQ(NumberText(INT32_MIN), "-2147483648 ");
  // Every count of digits, odd and even, and the ends of each.
  int32_t power = 1;
  for (int digits = 1; digits <= 10; ++digits) {
    for (const int32_t value : {power, digits < 10 ? power * 10 - 1 : INT32_MAX, power + 7}) {
      EXPECT_EQ(NumberText(value), " " + std::to_string(value) + " ");
      EXPECT_EQ(NumberText(-value), std::to_string(-value) + " ");
    }
    if (digits < 10) power *= 10;
  }
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

// printf itself, in the C locale, is the reference for every value below.
std::string Printf(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.7G", static_cast<double>(std::fabs(value)));
  return std::string(std::signbit(value) && value != 0 ? "-" : " ") + text + " ";
}

TEST(NumberText, AgreesWithPrintfAcrossTheSinglePrecisionRange) {
  std::vector<float> values;
  // Every exponent, with mantissas spread over each binade and at its ends.
  for (uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (uint32_t step = 0; step < 4096; ++step) {
      const uint32_t mantissa = step * 2047u + (step % 3);
      for (uint32_t bits :
           {exponent << 23 | (mantissa & 0x7FFFFF), exponent << 23 | 0x7FFFFF, exponent << 23}) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        values.push_back(-v);
      }
    }
  }
  // Values near powers of ten and round decimals, where the two ways differ most easily.
  for (int p = -45; p <= 38; ++p) {
    const float ten = static_cast<float>(std::pow(10.0, p));
    float below = ten, above = ten;
    for (int i = 0; i < 64; ++i) {
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, INFINITY);
      values.insert(values.end(), {below, above});
    }
    values.push_back(ten);
  }
  for (int i = 0; i < 200000; ++i) values.push_back(static_cast<float>(i) / 10000.0f);
  values.push_back(1234567.5f);
  values.push_back(8388607.5f);

  int mismatches = 0;
  for (float v : values) {
    if (!std::isfinite(v)) continue;
    if (NumberText(v, ".") != Printf(v) && ++mismatches <= 10) {
      ADD_FAILURE() << std::hexfloat << v << ": " << NumberText(v, ".") << " vs " << Printf(v);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace tessary
