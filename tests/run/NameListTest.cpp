#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/NameList.h"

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

}  // namespace
}  // namespace tessary
