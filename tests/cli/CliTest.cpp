// tessary-cli end to end: the real executable, its exit status, streams and files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

using tessary::testing::TempFolder;

struct Result {
  int status;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    learner.Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\nx\tCoda\t1\t2\r\n");
    learner.Write("programtrace.txt", "- *CC\t-10.5\t3.2\t.07\tns\r\nall\t-123.5\r\n");
    learner.Write("parameters.params", "a=1\r\n");
    program.Write("notes.txt", "Name\tGloss\r\n*CC\tno clusters\r\n");
  }

  Result Run(const std::vector<std::string>& args, const std::string& workingFolder = ".") {
    std::string command = "cd " + Quote(workingFolder) + " && LC_ALL=C " + Quote(TESSARY_CLI);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " >" + Quote(streams / "out") + " 2>" + Quote(streams / "err");
    int raw = std::system(command.c_str());
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, streams.Read("out"), streams.Read("err")};
  }

  TempFolder learner, program, streams;
};

TEST_F(CliTest, SuccessPrintsThePathAndWarnsOnStderr) {
  Result r = Run({"--learner-folder", learner.Path(), "--annotation-file", "notes.txt",
                  "--program-folder", program.Path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, program / "Interpretednotes.txt" + "\n");
  EXPECT_EQ(r.err,
            "Caution:  the constraint Coda was present in the output file, but not in the "
            "annotation file notes.txt.\n");
  EXPECT_EQ(program.Read("Interpretednotes.txt"),
            "Index\tName\tGloss\tWght.\tViols.\tDisc. order\tPlog\tChiSquare\tp\tSignificance\r\n"
            "1\t*CC\tno clusters\t 2.5 \t14\t 1 \t-10.5\t3.2\t.07\tns\r\n"
            "2\tzzzControlFile\t a=1\r\n"
            "3\tzzzzPlog of entire grammar\t-123.5\r\n");
  EXPECT_FALSE(program.Exists("LastFileOpened.txt"));
}

TEST_F(CliTest, ProgramFolderDefaultsToTheWorkingFolder) {
  Result r =
      Run({"--annotation-file", "notes.txt", "--learner-folder", learner.Path()}, program.Path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, program / "Interpretednotes.txt" + "\n");
  EXPECT_TRUE(program.Exists("Interpretednotes.txt"));
}

TEST_F(CliTest, FailureExitsOneAndLeavesTheEarlierOutput) {
  program.Write("Interpretednotes.txt", "earlier");
  learner.Write("parameters.params", "");
  std::filesystem::remove(learner / "parameters.params");
  Result r = Run({"--learner-folder", learner.Path(), "--annotation-file", "notes.txt",
                  "--program-folder", program.Path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tessary-cli: File not found: " + (learner / "parameters.params") + "\n");
  EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier");
  EXPECT_EQ(program.Listing(), "Interpretednotes.txt notes.txt");
}

TEST_F(CliTest, UsageErrorsExitTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--learner-folder", "x"},
      {"--annotation-file", "x"},
      {"--learner-folder", "x", "--annotation-file"},
      {"--learner-folder", "x", "--annotation-file", "y", "--bogus"},
      {"--learner-folder", "x", "--learner-folder", "x", "--annotation-file", "y"},
      {"stray"},
  };
  for (const std::vector<std::string>& args : cases) {
    Result r = Run(args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    EXPECT_NE(r.err.find("Usage: tessary-cli --learner-folder DIR --annotation-file NAME"),
              std::string::npos);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CliTest, HelpPrintsUsageOnStdout) {
  Result r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage: tessary-cli --learner-folder DIR --annotation-file NAME", 0), 0u);
  EXPECT_EQ(r.err, "");
}

}  // namespace
