// Every system call of a whole run made to fail in turn, as storage engines
// test themselves: an interrupted call changes nothing, and a refused one
// ends the run with one message naming a file, losing nothing and leaving
// nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FailingSystem.h"
#include "TempFolder.h"
#include "io/FileError.h"
#include "run/LearnerRun.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"
#include "run/Workspace.h"

namespace tessary {
namespace {

using testing::FailingSystem;
using testing::PrepareLearnerRun;
using testing::RecordingHost;
using testing::TempFolder;

// Everything below folder, each with its path from there, sorted.
std::string Tree(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    names.push_back(std::filesystem::relative(entry.path(), folder.Path()).string());
  }
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " | ") + name;
  return joined;
}

constexpr const char* kEarlierOutput = "earlier result";
constexpr const char* kEarlierRecord = "earlier.txt\r\n";

class IoErrorLoopTest : public ::testing::Test {
 protected:
  IoErrorLoopTest() : settings(PrepareLearnerRun(program, learner.Path(), 40)) {
    program.Write("LastFileOpened.txt", kEarlierRecord);
  }

  // Puts the earlier output and record back and runs once; the host's events.
  std::vector<std::string> Run() {
    program.Write("Interpretednotes.txt", kEarlierOutput);
    program.Write("LastFileOpened.txt", kEarlierRecord);
    RecordingHost host;
    RunInterpretation(settings, host);
    return host.events;
  }

  // Readies the twin for one pass, counting from 0: with named, as on a file
  // system without unnamed files, so that the staging takes its named way;
  // every call's name goes to calls, when given.
  void StartPass(bool named, std::vector<std::string>* calls = nullptr) {
    twin.Reset();
    if (calls) calls->clear();
    if (!named && !calls) return;
    twin.OnEveryAttempt([named, calls](const char* call) {
      if (calls) calls->push_back(call);
      return named && std::strcmp(call, "openat O_TMPFILE") == 0 ? EOPNOTSUPP : 0;
    });
  }

  FailingSystem twin;
  TempFolder program, learner;
  RunSettings settings;  // after the folders, which it is made from
};

// Both ways of staging are run: an unnamed file named at the end, and, as on
// file systems without unnamed files, a named one from the start.
TEST_F(IoErrorLoopTest, EachCallFailingInTurn) {
  for (const bool named : {false, true}) {
    const auto start = [&] { StartPass(named); };
    start();
    const std::vector<std::string> cleanEvents = Run();
    const long calls = twin.Attempts();
    const std::string cleanOutput = program.Read("Interpretednotes.txt");
    const std::string cleanRecord = program.Read("LastFileOpened.txt");
    const std::string listing = program.Listing() + " | " + learner.Listing();
    ASSERT_NE(cleanOutput, kEarlierOutput);
    ASSERT_EQ(cleanRecord, "notes.txt\r\n");
    ASSERT_GT(calls, 3);

    for (const int error : {EINTR, EIO, ENOSPC}) {
      for (long failing = 1; failing <= calls; ++failing) {
        start();
        twin.FailAttempt(failing, error);
        const std::vector<std::string> events = Run();
        twin.Reset();
        const std::string where = std::string(strerrorname_np(error)) + " at call " +
                                  std::to_string(failing) + " of " + std::to_string(calls) +
                                  (named ? ", named" : ", unnamed");
        const std::string output = program.Read("Interpretednotes.txt");
        const std::string record = program.Read("LastFileOpened.txt");
        EXPECT_EQ(program.Listing() + " | " + learner.Listing(), listing) << where;
        if (error == EINTR || events == cleanEvents) {
          // Interrupted calls are made again; a refused one the run can do
          // without leaves it as if nothing had happened.
          EXPECT_EQ(events, cleanEvents) << where;
          EXPECT_EQ(output, cleanOutput) << where;
          EXPECT_EQ(record, cleanRecord) << where;
          continue;
        }
        std::vector<std::string> failures;
        for (const std::string& event : events) {
          if (event.rfind("fail: ", 0) == 0) failures.push_back(event);
        }
        ASSERT_EQ(failures.size(), 1u) << where;
        const std::string& message = failures[0];
        EXPECT_TRUE(message.find(program.Path() + "/") != std::string::npos ||
                    message.find(learner.Path() + "/") != std::string::npos)
            << where << ": " << message;
        EXPECT_TRUE(output == kEarlierOutput || output == cleanOutput) << where;
        EXPECT_TRUE(record == kEarlierRecord || record == cleanRecord) << where;
      }
    }
  }
}

// The same for a run that adds the missing constraints to the annotation
// file: whichever call fails, the file is the earlier one or the earlier one
// with its rows, and nothing is left beside it.
TEST_F(IoErrorLoopTest, AddMissingWithEachCallFailingInTurn) {
  learner.Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\nx\tCoda\t1\t2\r\n");
  const std::string earlier = "Name\tGloss\r\n*CC\tno clusters at all\r\n";
  const std::string added = earlier + "Coda\t\r\n";
  const auto run = [&] {
    program.Write("notes.txt", earlier);
    RecordingHost host;
    host.missingAnswers = {RunHost::MissingAnswer::AddAll};
    RunInterpretation(settings, host);
    return host.Failure();
  };
  for (const bool named : {false, true}) {
    const auto start = [&] { StartPass(named); };
    start();
    ASSERT_EQ(run(), "");
    const long calls = twin.Attempts();
    ASSERT_EQ(program.Read("notes.txt"), added);
    const std::string listing = program.Listing() + " | " + learner.Listing();
    for (const int error : {EINTR, EIO, ENOSPC}) {
      for (long failing = 1; failing <= calls; ++failing) {
        start();
        twin.FailAttempt(failing, error);
        const std::string failure = run();
        twin.Reset();
        const std::string where = std::string(strerrorname_np(error)) + " at call " +
                                  std::to_string(failing) + " of " + std::to_string(calls) +
                                  (named ? ", named" : ", unnamed");
        const std::string annotation = program.Read("notes.txt");
        EXPECT_EQ(program.Listing() + " | " + learner.Listing(), listing) << where;
        if (error == EINTR) {
          EXPECT_EQ(failure, "") << where;
        }
        if (failure.empty()) {
          EXPECT_EQ(annotation, added) << where;
          continue;
        }
        EXPECT_TRUE(failure.find(program.Path() + "/") != std::string::npos ||
                    failure.find(learner.Path() + "/") != std::string::npos)
            << where << ": " << failure;
        EXPECT_TRUE(annotation == earlier || annotation == added) << where;
      }
    }
  }
}

// With a workbook too, every call of putting the two in place failing in
// turn, from the first data put on disk on: the interpreted file and the
// workbook are both new or both the earlier ones, unless the message says
// which one is new; and nothing is left behind.
TEST_F(IoErrorLoopTest, EachCallOfCommittingThePairFailingInTurn) {
  constexpr const char* kEarlierWorkbook = "earlier workbook";
  settings.Workbook = OutputPlace::File(program / "notes.xlsx");
  settings.WriteLastFileRecord = false;  // whose commit would come first
  for (const bool named : {false, true}) {
    std::vector<std::string> calls;  // of the last run, in order
    const auto run = [&](long failing, int error) {
      program.Write("notes.xlsx", kEarlierWorkbook);
      StartPass(named, &calls);
      twin.FailAttempt(failing, error);
      std::vector<std::string> events = Run();
      twin.Reset();
      return events;
    };
    run(0, 0);
    const std::vector<std::string> cleanCalls = calls;
    const std::string listing = program.Listing();
    ASSERT_NE(program.Read("notes.xlsx"), kEarlierWorkbook);
    // Attempts count from 1; before the first fdatasync neither file is complete.
    const long first =
        std::find(cleanCalls.begin(), cleanCalls.end(), "fdatasync") - cleanCalls.begin() + 1;
    const long last = static_cast<long>(cleanCalls.size());
    ASSERT_LT(first, last);
    for (const int error : {EIO, ENOSPC, EBUSY}) {
      for (long failing = first; failing <= last; ++failing) {
        const std::vector<std::string> events = run(failing, error);
        const std::string where = std::string(strerrorname_np(error)) + " at call " +
                                  std::to_string(failing) + " of " + std::to_string(last) + " (" +
                                  cleanCalls[static_cast<size_t>(failing - 1)] + ")" +
                                  (named ? ", named" : ", unnamed");
        const bool outputNew = program.Read("Interpretednotes.txt") != kEarlierOutput;
        const bool workbookNew = program.Read("notes.xlsx") != kEarlierWorkbook;
        bool saysWhichIsNew = false;
        for (const std::string& event : events) {
          if (event.rfind("fail: ", 0) == 0 && event.find(" is new, ") != std::string::npos) {
            saysWhichIsNew = true;
          }
        }
        if (saysWhichIsNew) {
          EXPECT_TRUE(outputNew && !workbookNew) << where;
        } else {
          EXPECT_EQ(outputNew, workbookNew) << where;
        }
        EXPECT_EQ(program.Listing(), listing) << where;
      }
    }
  }
}

// The workspace an installed copy makes at its first start, every call
// failing in turn: the example copied whole, or one failure naming a file
// and no folder made, never a workspace without its example, which no later
// start would fill. Only a failure to put the folder's new entry on disk
// comes after the example has its name, and so leaves it there, whole.
TEST_F(IoErrorLoopTest, WorkspaceCopyWithEachCallFailingInTurn) {
  TempFolder root;
  const std::string example = "Name\tNote\r\n*CC\tno clusters\r\n";
  root.Write("example.txt", example);
  const std::string workspace = root / "home/my work";
  for (const bool named : {false, true}) {
    std::vector<std::string> calls;  // of the last pass, in order
    const auto prepare = [&](long failing, int error) {
      std::filesystem::remove_all(root / "home");
      StartPass(named, &calls);
      twin.FailAttempt(failing, error);
      std::string message;
      try {
        PrepareWorkspace(workspace, root / "example.txt");
      } catch (const FileError& failure) {
        message = failure.what();
      }
      twin.Reset();
      return message;
    };
    ASSERT_EQ(prepare(0, 0), "");
    const std::vector<std::string> cleanCalls = calls;
    const std::string whole = Tree(root);
    ASSERT_EQ(root.Read("home/my work/AnnotatedTempGrammar.txt"), example);
    const long last = static_cast<long>(cleanCalls.size());
    for (const int error : {EINTR, EIO, ENOSPC}) {
      for (long failing = 1; failing <= last; ++failing) {
        const std::string message = prepare(failing, error);
        const std::string where = std::string(strerrorname_np(error)) + " at call " +
                                  std::to_string(failing) + " of " + std::to_string(last) + " (" +
                                  cleanCalls[static_cast<size_t>(failing - 1)] + ")" +
                                  (named ? ", named" : ", unnamed");
        EXPECT_EQ(root.Read("example.txt"), example) << where;
        const std::string tree = Tree(root);
        if (message.empty()) {
          EXPECT_EQ(tree, whole) << where;
          EXPECT_EQ(root.Read("home/my work/AnnotatedTempGrammar.txt"), example) << where;
          continue;
        }
        EXPECT_NE(error, EINTR) << where << ": " << message;
        EXPECT_NE(message.find(root.Path() + "/"), std::string::npos) << where << ": " << message;
        if (cleanCalls[static_cast<size_t>(failing - 1)] == "fsync" && tree == whole) {
          EXPECT_EQ(root.Read("home/my work/AnnotatedTempGrammar.txt"), example) << where;
        } else {
          EXPECT_EQ(tree, "example.txt") << where << ": " << message;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tessary
