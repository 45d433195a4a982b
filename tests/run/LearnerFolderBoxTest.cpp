// The learner folder box: its text split into the folders of the run, and
// the folders shown as that text again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "run/LearnerFolderBox.h"
#include "run/LearnerRun.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"

namespace tessary {
namespace {

using testing::TempFolder;

// Each case is checked both ways: LearnerFoldersInBox splits the text only at a bar with a space
// on each side, keeping every other space, and LearnerFolderBoxText joins the folders back into
// exactly the text given. For example, " a | b c | d " gives " a", "b c" and "d ", while "a|b"
// stays one folder. An empty box gives one empty folder, not none.
TEST(LearnerFolderBox, TextSplitsIntoFolders) {
  TempFolder learners;
  // Made so that the box text below names an existing folder whose name holds " | ", which the box
  // keeps whole instead of splitting.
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

// RunFolders replaces a lone given folder with the folders under it that hold a learner file,
// sorted by path. A folder that is a run itself, one without runs, one that is absent, and an
// empty box each pass through unchanged. When several folders are given, each is kept as given and
// none is searched.
TEST(LearnerFolderBox, AFolderThatHoldsRunsGivesThemInTheOrderOfTheirPaths) {
  TempFolder top;
  const std::string T = top.Path();
  top.Write("b/grammar.txt", "");
  top.Write("a/deep/er/parameters.params", "");
  top.Write("a/programtrace.txt", "");
  top.Write("c/notes.txt", "");  // no learner file: not a run
  top.MakeFolder("empty");
  std::filesystem::create_directory_symlink(T + "/b", T + "/link");  // not followed
  TempFolder run, nothing;
  run.Write("grammar.txt", "");
  // The inner run is not in the expected result: a folder that is a run is kept alone, and nothing
  // under it is searched.
  run.Write("inner/grammar.txt", "");
  const struct {
    const char* name;
    std::vector<std::string> given, runs;
  } cases[] = {
      {"a folder of runs, at any depth", {T}, {T + "/a", T + "/a/deep/er", T + "/b"}},
      {"a folder that is a run itself", {run.Path()}, {run.Path()}},
      {"a folder without runs, as given", {nothing.Path()}, {nothing.Path()}},
      {"a folder that does not exist", {T + "/absent"}, {T + "/absent"}},
      {"an empty box", {""}, {""}},
      {"several folders, each as given", {T, run.Path()}, {T, run.Path()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunFolders(c.given), c.runs);
  }
}

// One folder that holds two runs compares them; the record keeps the folder.
TEST(LearnerFolderBox, ARunOfAFolderOfRunsComparesThem) {
  // Two runs, "one" and "two", sit under top, and only top is given. The table is named with the
  // Compared prefix, and each run has a weight and a violations column headed by its folder name.
  // The LastLearnerFolder record keeps top, not the run folders.
  TempFolder program, top;
  RunSettings settings = testing::PrepareLearnerRun(program, top / "one", 1);
  std::filesystem::create_directories(top / "two");
  testing::WriteLearnerFiles(top / "two");
  settings.LearnerFolders = {top.Path()};
  testing::RecordingHost host;
  const RunOutcome outcome = RunInterpretation(settings, host);
  ASSERT_EQ(outcome.End, RunEnd::Completed) << host.Failure();
  EXPECT_EQ(outcome.Table.Name, "Comparednotes.txt");
  const std::string table = program.Read("Comparednotes.txt");
  EXPECT_EQ(table.substr(0, table.find("\r\n")),
            "Index\tName\tGloss\tone Wght.\tone Viols.\ttwo Wght.\ttwo Viols.");
  EXPECT_EQ(program.Read("LastLearnerFolder.txt"), top.Path() + "\r\n");
}

}  // namespace
}  // namespace tessary
