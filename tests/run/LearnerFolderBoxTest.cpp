// The learner folder box: its text split into the folders of the run, and
// the folders shown as that text again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "run/LearnerFolderBox.h"

namespace tessary {
namespace {

using testing::TempFolder;

TEST(LearnerFolderBox, TextSplitsIntoFolders) {
  TempFolder learners;
  learners.MakeFolder("odd | name");
  const std::string L = learners.Path();
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> folders;
  } cases[] = {
      {"one folder", "a/run1", {"a/run1"}},
      {"two folders", "a/run1 | b/run1", {"a/run1", "b/run1"}},
      {"three, spaces kept", " a | b c | d ", {" a", "b c", "d "}},
      {"a bar without its spaces", "a|b", {"a|b"}},
      {"an existing folder with the separator in its name", L + "/odd | name", {L + "/odd | name"}},
      {"an empty box", "", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LearnerFoldersInBox(c.text), c.folders);
    // The record of the box, written from the folders, gives back the text.
    EXPECT_EQ(LearnerFolderBoxText(c.folders), c.text);
  }
}

}  // namespace
}  // namespace tessary
