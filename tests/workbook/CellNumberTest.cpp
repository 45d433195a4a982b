#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "workbook/CellNumber.h"

namespace tessary {
namespace {

std::string CellNumber(double value) {
  char text[kLongestCellNumber];
  return std::string(text, WriteCellNumber(value, text));
}

TEST(CellNumber, FewestDigitsThatReadBack) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {-812.44, "-812.44"},  // "%.16G": -812.4400000000001
      {0.6666667, "0.6666667"},
      {9.2, "9.2"},
      {0.30000000000000004, "0.30000000000000004"},  // "%.16G": 0.3, another number
      {100, "100"},
      {0, "0"},
      {-0.0, "-0"},
      {0.0001, "0.0001"},
      {1e-05, "1E-05"},
      {1.2e-05, "1.2E-05"},
      {1000000000000000, "1000000000000000"},
      {1e16, "1E+16"},
      {123456789012345680.0, "1.2345678901234568E+17"},
      {5e-324, "5E-324"},
      {2.2250738585072014e-308, "2.2250738585072014E-308"},
      {-1.7976931348623157e308, "-1.7976931348623157E+308"},
      {0.1, "0.1"},
      {123.456, "123.456"},
      {-4.25, "-4.25"},
  };
  for (const Case& c : cases) EXPECT_EQ(CellNumber(c.value), c.text) << c.text;
}

// Laid out as "%.16G" lays out: wherever "%.16G" gave a text that reads
// back as the value and is no longer than the cell's, the cell is that
// text, byte for byte, as it was.
TEST(CellNumber, SameAsSixteenDigitsWhereThoseWereTheFewest) {
  std::mt19937_64 random(41);
  int same = 0;
  for (int round = 0; round < 200000; ++round) {
    double value;
    if (round % 2 == 0) {
      const uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value)) continue;
    } else {  // as a weight or a statistic: a few digits, a small exponent
      const std::string text =
          std::to_string(static_cast<int64_t>(random() % 20000001) - 10000000) + "e" +
          std::to_string(static_cast<int>(random() % 31) - 20);
      value = std::strtod(text.c_str(), nullptr);
    }
    const std::string cell = CellNumber(value);
    ASSERT_EQ(std::strtod(cell.c_str(), nullptr), value) << cell;
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.16G", value);
    if (std::strtod(printed, nullptr) == value && std::strlen(printed) <= cell.size()) {
      EXPECT_EQ(cell, printed);
      ++same;
    }
  }
  EXPECT_GT(same, 100000);  // most values, where the law is tried
}

}  // namespace
}  // namespace tessary
