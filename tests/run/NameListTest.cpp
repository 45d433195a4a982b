#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/NameList.h"

namespace tessary {
namespace {

TEST(NameList, KeepsEachNameAsAddedAndInOrder) {
  NameList list;
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list == std::vector<std::string>{});
  const std::vector<std::string> names = {"*CC", "", "Onset", std::string(100, 'x'), "", "a\tb"};
  for (const std::string& name : names) list.Add(name);
  ASSERT_EQ(list.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(list[i], names[i]) << i;
  EXPECT_TRUE(list == names);
  std::vector<std::string> other = names;
  other.back() = "a\tc";
  EXPECT_TRUE(list != other);
  other.pop_back();
  EXPECT_TRUE(list != other);
}

// Enough names, some longer than the text's first room, that the text grows
// many times, and each name is still the one added.
TEST(NameList, KeepsEveryNameAsItsTextGrows) {
  NameList list;
  std::vector<std::string> names;
  for (size_t i = 0; i < 3000; ++i) {
    if (i == 1000) list.Reserve(500, 4000);  // room for some of those that follow, not all
    names.push_back(
        std::string(i % 7 == 0 ? 300 + i % 50 : i % 41, static_cast<char>('a' + i % 26)));
    list.Add(names.back());
  }
  EXPECT_TRUE(list == names);
}

}  // namespace
}  // namespace tessary
