// What /proc tells of the files that processes of a name hold open, against
// real processes holding real files; and what it says where it cannot tell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FailingSystem.h"
#include "StandInLibreOffice.h"
#include "TempFolder.h"
#include "io/ProcessesHolding.h"

namespace tessary {
namespace {

using testing::FailingSystem;
using testing::StandInLibreOffice;
using testing::TempFolder;

std::string Text(const std::vector<Holding>& holding) {
  std::string text;
  for (const Holding h : holding) {
    text += text.empty() ? "" : " ";
    text += h == Holding::Held ? "held" : h == Holding::NotHeld ? "not held" : "unknown";
  }
  return text;
}

class ProcessesHoldingTest : public ::testing::Test {
 protected:
  ProcessesHoldingTest() {
    folder.Write("a.xlsx", "a");
    folder.Write("b.txt", "b");
  }
  std::vector<Holding> Look() const {
    return HeldByProcessesNamed("soffice.bin",
                                {folder / "a.xlsx", folder / "b.txt", folder / "missing.txt"});
  }
  TempFolder folder;
};

TEST_F(ProcessesHoldingTest, OnlyAProcessOfTheNameHoldingTheFileHoldsIt) {
  const struct Case {
    const char* name;
    const char* held;     // the file the stand-in holds; nullptr for none
    const char* process;  // its name
    bool ended;           // the stand-in has ended before the look
    const char* seen;
  } cases[] = {
      {"no process", nullptr, "", false, "not held not held not held"},
      {"a.xlsx held", "a.xlsx", "soffice.bin", false, "held not held not held"},
      {"b.txt held", "b.txt", "soffice.bin", false, "not held held not held"},
      {"another name", "a.xlsx", "soffice", false, "not held not held not held"},
      {"a longer name that begins alike", "a.xlsx", "soffice.bin2", false,
       "not held not held not held"},
      {"ended", "a.xlsx", "soffice.bin", true, "not held not held not held"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<StandInLibreOffice> standIn;
    if (c.held) standIn = std::make_unique<StandInLibreOffice>(folder / c.held, c.process);
    if (c.ended) standIn->End();
    EXPECT_EQ(Text(Look()), c.seen) << c.name;
  }
}

// Another name of the same file is the same file.
TEST_F(ProcessesHoldingTest, AFileIsKnownByItselfNotByItsName) {
  ASSERT_EQ(link((folder / "a.xlsx").c_str(), (folder / "linked.xlsx").c_str()), 0);
  StandInLibreOffice standIn(folder / "linked.xlsx");
  EXPECT_EQ(Text(Look()), "held not held not held");
}

// Where /proc cannot be read, no file is known to be held or not; one that
// does not exist is held by none.
TEST_F(ProcessesHoldingTest, AnUnreadableProcIsUnknown) {
  StandInLibreOffice standIn(folder / "a.xlsx");
  for (const char* failing : {"open", "openat"}) {
    FailingSystem twin;
    bool failed = false;
    twin.OnEveryAttempt([&](const char* call) {
      if (failed || std::strcmp(call, failing) != 0) return 0;
      failed = true;  // the first: /proc itself, opened, then listed
      return EACCES;
    });
    EXPECT_EQ(Text(Look()), "unknown unknown not held") << failing;
  }
}

// A LibreOffice that was killed and is not reaped yet holds nothing, though
// its entries are root's then, which its own user may not look into.
TEST_F(ProcessesHoldingTest, AKilledProcessHoldsNothing) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root, to be a user that a killed process's entries refuse";
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((folder / "a.xlsx").c_str(), 0666), 0);
  // A name of its own: the stand-ins of tests running beside it are root's,
  // which this user may not look into either.
  constexpr const char* kName = "killed-soffice";
  const std::string seen = testing::TextFromChild([&] {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    StandInLibreOffice standIn(folder / "a.xlsx", kName);
    standIn.KillUnreaped();
    return Text(HeldByProcessesNamed(kName, {folder / "a.xlsx", folder / "b.txt"}));
  });
  EXPECT_EQ(seen, "not held not held");
}

// Another user's process keeps its open files to itself, and so a
// LibreOffice of another user may hold any of them: unknown, unless a
// LibreOffice that can be looked into holds it.
TEST_F(ProcessesHoldingTest, AnotherUsersProcessIsUnknown) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  StandInLibreOffice standIn(folder / "a.xlsx");
  const std::string seen = testing::TextFromChild([&] {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    return Text(Look());
  });
  EXPECT_EQ(seen, "unknown unknown not held");
}

}  // namespace
}  // namespace tessary
