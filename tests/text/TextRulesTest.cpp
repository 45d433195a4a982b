#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "text/TextRules.h"

namespace tessary {
namespace {

TEST(TextRules, FieldsAreCutAtTheFirstTab) {
  EXPECT_EQ(FirstField("abc"), "abc");
  EXPECT_EQ(AfterFirstTab("abc"), "");
  EXPECT_EQ(FirstField("\tabc"), "");
  EXPECT_EQ(AfterFirstTab("\tabc"), "abc");
  EXPECT_EQ(AfterFirstTab("abc\t"), "");
  EXPECT_EQ(FirstField("a\tb\tc"), "a");
  EXPECT_EQ(AfterFirstTab("a\tb\tc"), "b\tc");
  EXPECT_EQ(FirstField(AfterFirstTab(AfterFirstTab("a\tb"))), "");  // beyond the last field
}

TEST(TextRules, NumberOfTabsCountsEveryTab) {
  EXPECT_EQ(NumberOfTabs(""), 0);
  EXPECT_EQ(NumberOfTabs("\t\t"), 2);
  EXPECT_EQ(NumberOfTabs("a\tb \t c\t"), 3);
}

// The count runs in blocks of a few hundred bytes with a tally one byte wide.
// Runs of up to 600 TABs, alone or with other bytes between, start at every
// offset near the start and near the edges of the first two blocks.
TEST(TextRules, NumberOfTabsCountsInEveryBlockLayout) {
  std::vector<size_t> offsets;
  for (size_t offset = 0; offset < 520; ++offset) {
    if (offset < 4 || (offset >= 252 && offset < 260) || offset >= 506) offsets.push_back(offset);
  }
  const struct {
    const char* name;
    std::string unit;  // repeated once per TAB
  } runs[] = {
      {"TABs alone", "\t"}, {"a letter after each", "\ta"}, {"CR LF SPACE and more", "x\t\r\n "}};
  for (const auto& [name, unit] : runs) {
    std::string run;
    for (size_t tabs = 0; tabs <= 600; ++tabs, run += unit) {
      for (size_t offset : offsets) {
        const std::string line = std::string(offset, 'a') + run;
        ASSERT_EQ(NumberOfTabs(line), std::count(line.begin(), line.end(), '\t'))
            << name << ": " << tabs << " TABs after " << offset << " bytes";
      }
    }
  }
}

TEST(TextRules, TrimRemovesOnlyOuterSpaces) {
  EXPECT_EQ(Trim(" \ta \t "), "\ta \t");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim("\r a\n"), "\r a\n");
}

TEST(TextRules, LeadingNumberReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"3.25", 3.25},   {"1 2", 12},
      {"-.5x", -0.5},   {"1,5", 1},
      {"abc", 0},       {"", 0},
      {"+7", 7},        {" \t\n4\t2", 42},
      {"1e3", 1000},    {"1D2", 100},
      {"2.5E-1", 0.25}, {"1e", 1},
      {"1e+", 1},       {"5.", 5},
      {".", 0},         {"-", 0},
      {"1.2.3", 1.2},   {"&H10", 0},
      {"&O7", 0},       {"007", 7},
      {"0.000", 0},     {"1e-99999", 0},
      {"12abc3", 12},   {"- 3", -3},
      {"1\r2", 1},      {"0e99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeadingNumber(c.text), c.expected) << "'" << c.text << "'";
  }
}

// Beyond the range of the type, the size of the value decides, not the sign of
// its exponent: many digits can outweigh a negative exponent and the other way round.
TEST(TextRules, NumbersBeyondTheRangeAreInfiniteOrZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const float infSingle = std::numeric_limits<float>::infinity();
  const std::string zeros(400, '0');
  struct Case {
    std::string text;
    double number;
    float single;
  } cases[] = {
      {"1e999", inf, infSingle},
      {"-1e999", -inf, -infSingle},
      {"123456789e99999999999999", inf, infSingle},
      {"1" + zeros + "e-50", inf, infSingle},
      {"-0." + zeros + "1e50", -0.0, -0.0f},
      {"0.00000000001e99999999999999999999999", inf, infSingle},
      {"-1e-99999999999999999999999", -0.0, -0.0f},
      {"1e39", 1e39, infSingle},
      {"-1e-46", -1e-46, -0.0f},
      {"2e-324", 0, 0},
  };
  for (const Case& c : cases) {
    const double number = LeadingNumber(c.text);
    const float single = LeadingSingle(c.text);
    EXPECT_EQ(number, c.number) << c.text.substr(0, 40);
    EXPECT_EQ(std::signbit(number), std::signbit(c.number)) << c.text.substr(0, 40);
    EXPECT_EQ(single, c.single) << c.text.substr(0, 40);
    EXPECT_EQ(std::signbit(single), std::signbit(c.single)) << c.text.substr(0, 40);
  }
}

// However many digits the mantissa and the exponent have, the value is the
// text's exact decimal value, rounded once.
TEST(TextRules, LongNumbersReadExactly) {
  const std::string zeros(1000000, '0');
  struct Case {
    std::string text;
    float single;
  } cases[] = {
      {"0." + zeros + "1e1000001", 1},
      {"1" + zeros + "e-1000000", 1},
      {"-0.0" + zeros + "25e1000002", -2.5f},
      {"1" + zeros, std::numeric_limits<float>::infinity()},
      {"0." + zeros + "1", 0},
      {"3" + zeros + "e-1000001", 0.3f},
      {"1e0000000000000000000000000001", 10},
      // Just above the midpoint between 1 and the next float: only the last
      // of many digits tells that it rounds up.
      {"1.000000059604644775390625" + zeros + "1", 1.00000012f},
      {"1.000000059604644775390625" + zeros, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeadingSingle(c.text), c.single) << c.text.substr(0, 40);
    EXPECT_EQ(LeadingNumber(c.text), static_cast<double>(std::strtod(c.text.c_str(), nullptr)))
        << c.text.substr(0, 40);
  }
}

// Rounding through double first would land on the other side of a midpoint.
TEST(TextRules, SinglePrecisionIsRoundedOnceFromTheText) {
  // 1 + 2^-24 + 2^-60: above the midpoint of two floats, but within half a
  // double step of it, so double rounding would give 1.
  const char* text = "1.0000000596046447762579867";
  EXPECT_EQ(LeadingSingle(text), 1.00000012f);
  EXPECT_EQ(LeadingSingle(text), std::strtof(text, nullptr));
}

}  // namespace
}  // namespace tessary
