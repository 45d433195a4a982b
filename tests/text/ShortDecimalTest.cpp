#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "text/ShortDecimal.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

uint32_t Bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Taken texts give LeadingSingle's value to the bit; the others are left to it.
void ExpectSameAsLeadingSingle(const std::string& text, bool taken) {
  float value = 12345;
  ASSERT_EQ(ReadShortDecimal(text, &value), taken) << text;
  if (taken) {
    EXPECT_EQ(Bits(value), Bits(LeadingSingle(text))) << text;
  } else {
    EXPECT_EQ(value, 12345) << text;
  }
}

TEST(ShortDecimal, TakesShortPlainDecimalsAndLeavesTheRest) {
  for (const char* text : {"1", "-1", "+2.5", "0.1", ".5", "5.", "9999999", "0.0000000001",
                           "12.3456", "-0.75", "3.402823", "0.3333333", "007.25", "1.000000"}) {
    ExpectSameAsLeadingSingle(text, true);
  }
  for (const char* text :
       {"",     "-",   ".",    "+.", "0",        "-0",        "0.000",         "1e5",
        "1E5",  "1 2", " 1",   "1 ", "12345678", "1.0000000", "0.00000000001", "1,5",
        "1.5x", "--1", "1..2", "\t1"}) {
    ExpectSameAsLeadingSingle(text, false);
  }
}

// Random short decimals, many of them halfway cases in disguise: the value
// is LeadingSingle's to the bit every time.
TEST(ShortDecimal, AgreesWithLeadingSingleOnRandomDecimals) {
  std::mt19937 random(11);
  for (int round = 0; round < 200000; ++round) {
    const int digits = std::uniform_int_distribution<int>(1, 7)(random);
    std::string text = random() % 2 ? "-" : "";
    std::string number;
    for (int d = 0; d < digits; ++d) number += static_cast<char>('0' + random() % 10);
    const size_t point = random() % (number.size() + 4);
    if (point <= number.size()) number.insert(point, ".");
    if (random() % 4 == 0) number.insert(0, std::string(random() % 4, '0'));
    text += number;
    float value = 0;
    if (ReadShortDecimal(text, &value)) {
      ASSERT_EQ(Bits(value), Bits(LeadingSingle(text))) << text;
    }
  }
}

// The word's reading against the byte-at-a-time twin: every text of up to
// five bytes drawn from digits, points, signs and the bytes on either side
// of the digits, and longer random ones; the same answer and the same bits.
TEST(ShortDecimal, ReadsAWordAsItsTwinReadsTheBytes) {
  const std::string alphabet("0159.-+/:\x00\xff\xfa\x3f\x40 e", 16);
  const auto expectSame = [](const std::string& text) {
    float word = 12345, bytes = 12345;
    const bool wordTaken = ReadShortDecimal(text, &word);
    ASSERT_EQ(wordTaken, ReadShortDecimalByBytes(text, &bytes)) << text;
    ASSERT_EQ(Bits(word), Bits(bytes)) << text;
  };
  for (size_t size = 0; size <= 5; ++size) {
    size_t count = 1;
    for (size_t i = 0; i < size; ++i) count *= alphabet.size();
    for (size_t n = 0; n < count; ++n) {
      std::string text;
      for (size_t rest = n, i = 0; i < size; ++i, rest /= alphabet.size()) {
        text += alphabet[rest % alphabet.size()];
      }
      expectSame(text);
    }
  }
  std::mt19937 random(5);
  for (int round = 0; round < 300000; ++round) {
    std::string text = random() % 3 == 0 ? "-" : "";
    const size_t size = 6 + random() % 5;
    while (text.size() < size) {
      text += random() % 8 == 0 ? alphabet[random() % alphabet.size()]
                                : static_cast<char>('0' + random() % 10);
    }
    if (random() % 2 == 0) text[random() % text.size()] = '.';
    expectSame(text);
  }
}

}  // namespace
}  // namespace tessary
