// Runs that end by a signal, and the temporary files they could leave: none
// survives, whatever way the process ends, and the earlier output is kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "DefaultSignals.h"
#include "TempFolder.h"
#include "io/InterruptCleanup.h"
#include "run/LearnerRun.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"
#include "run/TemporaryFiles.h"

namespace tessary {
namespace {

using testing::ExpectNoTemporaryFile;
using testing::PrepareLearnerRun;
using testing::RecordingHost;
using testing::TempFolder;

class InterruptTest : public ::testing::Test {
 protected:
  // Large enough that writing it takes a while, so the signal lands mid-run.
  InterruptTest() : settings(PrepareLearnerRun(program, program / "learner", 600000)) {
    settings.WriteLastFileRecord = false;
  }

  // Starts a run in a child process and sends it signal while it writes.
  // Returns the child's wait status.
  int KillMidRun(int signal) {
    const pid_t child = fork();
    if (child == 0) {
      testing::DefaultInterruptSignals();
      PrepareForInterrupts();
      RecordingHost host;
      RunInterpretation(settings, host);
      _exit(0);
    }
    testing::WaitForOutputsOpen(child, program.Path(), 1);
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  TempFolder program;
  RunSettings settings;  // after the folder, which it is made from
};

TEST_F(InterruptTest, KilledRunLeavesNothingAndKeepsTheEarlierOutput) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
    const int status = KillMidRun(signal);
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ", status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result") << signal;
    EXPECT_EQ(program.Listing(), "Interpretednotes.txt learner notes.txt") << signal;
  }
  // And a later run goes through as if nothing had happened.
  RecordingHost host;
  RunInterpretation(settings, host);
  EXPECT_EQ(program.Read("Interpretednotes.txt").substr(0, 11), "Index\tName\t");
  EXPECT_EQ(program.Listing(), "Interpretednotes.txt learner notes.txt");
}

// Where the file system cannot make an unnamed file, the temporary file has
// a name for the whole run: a signal removes it before the program ends.
// Several can be staged at once (the table and its workbook); a file whose
// name became final is left alone.
TEST_F(InterruptTest, SignalRemovesANamedTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const std::string name = ".tessary-abcdefgh";
    const std::string second = ".tessary-ijklmnop";
    const std::string done = "final.txt";
    const pid_t child = fork();
    if (child == 0) {
      testing::DefaultInterruptSignals();
      PrepareForInterrupts();
      const int folder = open(program.Path().c_str(), O_RDONLY | O_DIRECTORY);
      for (const std::string& file : {name, second, done}) {
        close(openat(folder, file.c_str(), O_CREAT | O_WRONLY, 0600));
      }
      ArmInterruptCleanup(folder, name.c_str());
      DisarmInterruptCleanup(ArmInterruptCleanup(folder, done.c_str()));
      ArmInterruptCleanup(folder, second.c_str());
      raise(signal);
      _exit(0);  // not reached: the signal ends the process
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(program.Exists(name)) << signal;
    EXPECT_FALSE(program.Exists(second)) << signal;
    EXPECT_TRUE(program.Exists(done)) << signal;
    std::filesystem::remove(program.Path() + "/" + done);
  }
}

// What a killed run left is removed by a later one; a file still being
// written (its writer holds the lock) is not, nor one made so recently that
// its writer may not have locked it yet.
TEST_F(InterruptTest, LaterRunRemovesStaleTemporaryFilesOnly) {
  const timespec aMinuteAndMoreAgo[2] = {{time(nullptr) - 70, 0}, {time(nullptr) - 70, 0}};
  for (const char* name : {".tessary-stale001", ".tessary-live0001"}) {
    program.Write(name, "left by a run");
    ASSERT_EQ(utimensat(AT_FDCWD, (program / name).c_str(), aMinuteAndMoreAgo, 0), 0);
  }
  program.Write(".tessary-fresh001", "just made");
  program.Write(".tessary-notours", "the name of no temporary file of ours");
  const int live = open((program / ".tessary-live0001").c_str(), O_RDONLY);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  RecordingHost host;
  RunInterpretation(settings, host);
  EXPECT_FALSE(program.Exists(".tessary-stale001"));
  EXPECT_TRUE(program.Exists(".tessary-live0001"));
  EXPECT_TRUE(program.Exists(".tessary-fresh001"));
  EXPECT_TRUE(program.Exists(".tessary-notours"));
  close(live);
}

}  // namespace
}  // namespace tessary
