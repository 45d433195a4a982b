// Which texts become numbers in the workbook, and their values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "workbook/PlainNumber.h"

namespace tessary {
namespace {

// A number here is an optionally signed decimal with digits on at least one side of the point and
// an optional exponent with digits, padded only by spaces. "1E999" overflows and "1E-999"
// underflows, so both are refused, while "0E-999" is a true zero.
TEST(PlainNumber, OnlyPlainDecimalsAreNumbers) {
  const char* numbers[] = {"0",      "14",  " 4.25 ",  ".0004",   "5.",
                           "-0.42",  "+3",  "-812.44", "1.2E-05", "1e5",
                           "1E+300", "007", "-0",      "0E-999",  "0.1234567890123456789",
                           "  12  "};
  for (const char* text : numbers) {
    const std::optional<double> value = PlainNumber(text);
    ASSERT_TRUE(value.has_value()) << text;
    // The plain twin: the C library reads the same text, spaces and all.
    EXPECT_EQ(*value, std::strtod(text, nullptr)) << text;
  }
  // strtod would read several of these, such as hex, inf, nan, a tab-led "\t5" or a number with a
  // trailing tab. PlainNumber refuses them, along with separators, percents and a non-breaking
  // space.
  const char* texts[] = {"",
                         " ",
                         ".",
                         "-",
                         "+",
                         "<.001",
                         "ns",
                         "***",
                         "3/4",
                         "10%",
                         "1,5",
                         "1.2.3",
                         "1e",
                         "1e+",
                         "E5",
                         "0x1F",
                         "inf",
                         "nan",
                         "1E999",
                         "1E-999",
                         "\t5",
                         "5\t",
                         "1 000",
                         "--1",
                         "12:30",
                         "=1+1",
                         "TRUE",
                         "1D5",
                         "\xC2\xA0"
                         "5"};
  for (const char* text : texts) EXPECT_FALSE(PlainNumber(text).has_value()) << text;
}

// The separator is text, not a single char; the Arabic one is two bytes of UTF-8. A text with no
// separator still reads, while a point under a comma separator, or two separators, gives no value.
TEST(PrintedNumber, ReadsTheDecimalSeparatorOfTheLocale) {
  const struct {
    const char* text;
    const char* separator;
    std::optional<double> value;
  } cases[] = {
      {" 4,25 ", ",", 4.25},
      {"-0,75 ", ",", -0.75},
      {" 1,234568E+07 ", ",", 1.234568E+07},
      {" 3 ", ",", 3},
      {" 2.5 ", ".", 2.5},
      {" 1\xD9\xAB"
       "5 ",
       "\xD9\xAB", 1.5},  // the Arabic decimal separator
      {"1.5,25", ",", std::nullopt},
      {"1,5,5", ",", std::nullopt},
      {" 4,25 ", ".", std::nullopt},
  };
  // Comparing optionals checks presence as well as value, so a std::nullopt case fails if any
  // number is read.
  for (const auto& c : cases) EXPECT_EQ(PrintedNumber(c.text, c.separator), c.value) << c.text;
}

}  // namespace
}  // namespace tessary
