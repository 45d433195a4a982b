#include <gtest/gtest.h>

#include <string>

#include "io/ShortCopy.h"
#include "output/RowCounter.h"

namespace tessary {
namespace {

// The text, and the copy of it that CopyTo makes.
TEST(RowCounter, CountsAsPlainDecimalDigits) {
  RowCounter row;
  for (int i = 1; i <= 100000; ++i) {
    row.Next();
    ASSERT_EQ(row.Text(), std::to_string(i));
    char copied[32];
    ASSERT_EQ(std::string(copied, row.CopyTo(copied, Move32)), row.Text());
  }
}

TEST(RowCounter, ACopyCountsOnItsOwn) {
  RowCounter row;
  for (int i = 0; i < 9; ++i) row.Next();
  const RowCounter copy = row;
  row.Next();
  EXPECT_EQ(copy.Text(), "9");
  EXPECT_EQ(row.Text(), "10");
}

}  // namespace
}  // namespace tessary
