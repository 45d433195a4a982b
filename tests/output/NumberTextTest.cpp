#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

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
}

TEST(NumberText, WritesIntegers) {
  EXPECT_EQ(NumberText(3), " 3 ");
  EXPECT_EQ(NumberText(0), " 0 ");
  EXPECT_EQ(NumberText(-3), "-3 ");
  EXPECT_EQ(NumberText(INT32_MIN), "-2147483648 ");
}

}  // namespace
}  // namespace tessary
