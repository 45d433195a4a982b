// The staging of outputs under hostile conditions: other runs at the same
// time, other users' links, locks and files in the folder, earlier files
// with ACLs and other owners, and system calls that are interrupted or fail.
// What must hold: the output is the whole table or the earlier file, no one
// gains access, and nothing of the user's is touched.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DefaultSignals.h"
#include "FailingSystem.h"
#include "TempFolder.h"
#include "io/InterruptCleanup.h"
#include "io/StagedFile.h"
#include "run/LearnerRun.h"
#include "run/TemporaryFiles.h"

namespace tessary {
namespace {

using testing::ExpectNoTemporaryFile;
using testing::FailingSystem;
using testing::FailureOfRun;
using testing::TempFolder;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr gid_t kUsers = 100;

// Refuses unnamed files, as a file system without O_TMPFILE does, so that
// every temporary file has a name.
int NoUnnamedFiles(const char* call) {
  return std::strcmp(call, "openat O_TMPFILE") == 0 ? EOPNOTSUPP : 0;
}

// An access ACL as the system stores it: a version word, then each entry's
// tag, permissions and id.
std::string Acl(std::initializer_list<std::initializer_list<uint32_t>> entries) {
  std::string bytes;
  const auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const auto& entry : entries) {
    const uint32_t* field = entry.begin();
    put(field[0], 2);
    put(field[1], 2);
    put(field[2], 4);
  }
  return bytes;
}
constexpr uint32_t kOwner = 0x01, kUser = 0x02, kGroup = 0x04, kMask = 0x10, kOther = 0x20;
constexpr uint32_t kAnyId = 0xFFFFFFFF;
constexpr const char* kAccessAcl = "system.posix_acl_access";

// The access ACL of path; empty when it has none.
std::string AccessAcl(const std::string& path) {
  char value[256];
  const ssize_t size = lgetxattr(path.c_str(), kAccessAcl, value, sizeof value);
  return size < 0 ? "" : std::string(value, static_cast<size_t>(size));
}

class StagingTest : public ::testing::Test {
 protected:
  StagingTest() {
    program.Write("notes.txt", "Name\tGloss\r\n*CC\tno clusters\r\nOnset\r\n");
    testing::WriteLearnerFiles(learner.Path());
    settings.LearnerFolders = {learner.Path()};
    settings.ProgramFolder = program.Path();
    settings.AnnotationFileName = "notes.txt";
    settings.WriteLastFileRecord = false;
    EXPECT_EQ(FailureOfRun(settings), "");
    table = program.Read("Interpretednotes.txt");
    program.Write("Interpretednotes.txt", "earlier result");
  }

  // The failure message of a run in a child process as user uid, in group
  // gid and the supplementary groups.
  std::string RunAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups) {
    return testing::TextFromChild([&] {
      if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
        _exit(3);
      }
      return FailureOfRun(settings);
    });
  }

  // The names of the temporary files in the program folder.
  std::vector<std::string> TemporaryFilesNow() const {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(program.Path())) {
      if (IsStagedFileName(entry.path().filename().string())) paths.push_back(entry.path());
    }
    return paths;
  }

  // Makes the temporary files in the program folder look an hour old, as a
  // killed run's leftovers do.
  void AgeTemporaryFiles() const {
    const timespec longAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const std::string& path : TemporaryFilesNow()) {
      utimensat(AT_FDCWD, path.c_str(), longAgo, 0);
    }
  }

  // Runs a whole other run in a child process, its table written to
  // other.txt and no workbook, without unnamed files when named. True when
  // it completed and wrote the whole table.
  bool OtherRunCompletes(bool named) {
    const pid_t child = fork();
    if (child == 0) {
      twin.OnEveryAttempt(named ? NoUnnamedFiles : nullptr);
      settings.Table = OutputPlace::File(program / "other.txt");
      settings.Workbook.Path.clear();
      _exit(FailureOfRun(settings).empty() && TempFolder::ReadFile(settings.Table.Path) == table
                ? 0
                : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  FailingSystem twin;  // plants nothing until a test asks
  TempFolder program, learner;
  RunSettings settings;
  std::string table;  // what a run writes from these inputs
};

// Runs side by side, each with an output of its own in one folder: no run's
// cleanup takes another's live file, with or without unnamed files.
TEST_F(StagingTest, ConcurrentRunsNeverBreakEachOther) {
  for (const bool named : {false, true}) {
    std::vector<pid_t> children;
    for (int k = 0; k < 4; ++k) {
      const pid_t child = fork();
      if (child == 0) {
        if (named) twin.OnEveryAttempt(NoUnnamedFiles);
        settings.Table = OutputPlace::File(program / ("out" + std::to_string(k) + ".txt"));
        for (int round = 0; round < 40; ++round) {
          if (!FailureOfRun(settings).empty()) _exit(1);
          if (TempFolder::ReadFile(settings.Table.Path) != table) _exit(2);
        }
        _exit(0);
      }
      children.push_back(child);
    }
    for (const pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << (named ? "named" : "unnamed") << ", status " << status;
    }
    ExpectNoTemporaryFile(program.Path());
  }
}

// Before every system call of one run, a whole other run in the same folder,
// which removes what it takes for a killed run's temporary files: however
// slow the first run is to lock its file, both end whole. The first run's
// first lock may even come so late (a run stopped that long) that its file
// looks like a dead run's, and goes.
TEST_F(StagingTest, AnotherRunBeforeEveryCallLeavesBothWhole) {
  for (const bool named : {false, true}) {
    int calls = 0, brokenOthers = 0;
    bool aged = false;
    twin.OnEveryAttempt([&](const char* call) {
      ++calls;
      if (std::strcmp(call, "flock") == 0 && !aged) {
        aged = true;
        AgeTemporaryFiles();
      }
      if (!OtherRunCompletes(named)) ++brokenOthers;
      return named ? NoUnnamedFiles(call) : 0;
    });
    EXPECT_EQ(FailureOfRun(settings), "") << named;
    twin.OnEveryAttempt(nullptr);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(brokenOthers, 0) << named;
    EXPECT_EQ(program.Read("Interpretednotes.txt"), table) << named;
    ExpectNoTemporaryFile(program.Path());
    program.Write("Interpretednotes.txt", "earlier result");
  }
}

// Someone else holds a lock on the new named file before the run takes its
// own: the run makes another file at once instead of waiting, and leaves
// nothing behind.
TEST_F(StagingTest, ForeignLockMeansAnotherNameNotAWait) {
  std::vector<int> held;
  twin.OnEveryAttempt([&](const char* call) {
    if (std::strcmp(call, "flock") == 0 && held.empty()) {
      for (const std::string& path : TemporaryFilesNow()) {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) held.push_back(fd);
      }
    }
    return NoUnnamedFiles(call);
  });
  alarm(60);  // a run that waited for the lock would never end
  EXPECT_EQ(FailureOfRun(settings), "");
  alarm(0);
  EXPECT_EQ(held.size(), 1u);
  for (const int fd : held) close(fd);
  EXPECT_EQ(program.Read("Interpretednotes.txt"), table);
  ExpectNoTemporaryFile(program.Path());
}

// Until it is about to take its name, a temporary file with a name is the
// runner's alone (0600), whatever bits it ends with; then it gets the earlier
// file's bits, or for a new file those of the umask, on either kind of file
// system.
TEST_F(StagingTest, TemporaryFileIsOwnerOnlyUntilItTakesItsName) {
  const std::string output = program / "Interpretednotes.txt";
  struct Case {
    mode_t earlier;  // 0 for no earlier output
    mode_t umask;
    mode_t final;
  } cases[] = {
      {0, 022, 0644},    {0, 077, 0600},    {0, 002, 0664},
      {0640, 022, 0640}, {0600, 002, 0600}, {0664, 077, 0664},
  };
  for (const bool named : {false, true}) {
    for (const Case& c : cases) {
      std::ostringstream name;
      name << std::oct << "earlier " << c.earlier << ", umask " << c.umask
           << (named ? ", named" : ", unnamed");
      fs::remove(output);
      if (c.earlier != 0) {
        program.Write("Interpretednotes.txt", "earlier result");
        ASSERT_EQ(chmod(output.c_str(), c.earlier), 0);
      }
      // The modes of the temporary files at every step of making one.
      std::set<mode_t> whileMade;
      twin.OnEveryAttempt([&](const char* call) {
        if (std::strcmp(call, "flock") == 0 || std::strcmp(call, "write") == 0 ||
            std::strcmp(call, "fdatasync") == 0) {
          for (const std::string& path : TemporaryFilesNow()) {
            struct stat status;
            if (lstat(path.c_str(), &status) == 0) whileMade.insert(status.st_mode & 07777);
          }
        }
        return named ? NoUnnamedFiles(call) : 0;
      });
      const mode_t saved = umask(c.umask);
      EXPECT_EQ(FailureOfRun(settings), "") << name.str();
      umask(saved);
      twin.OnEveryAttempt(nullptr);
      // An unnamed file gets a name only once it is complete and has its bits.
      EXPECT_EQ(whileMade, named ? std::set<mode_t>{0600} : std::set<mode_t>{}) << name.str();
      struct stat status;
      ASSERT_EQ(stat(output.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, c.final) << name.str();
      EXPECT_EQ(program.Read("Interpretednotes.txt"), table) << name.str();
      ExpectNoTemporaryFile(program.Path());
    }
  }
}

// In a folder whose default ACL decides the bits of new files instead of the
// umask, a new output gets what a file the kernel makes there with 0666 gets,
// whichever way it was staged.
TEST_F(StagingTest, NewFileInAFolderWithADefaultAclIsAsTheKernelMakesIt) {
  const std::string folderDefault = Acl({{kOwner, 7, kAnyId},
                                         {kUser, 6, kNobody},
                                         {kGroup, 5, kAnyId},
                                         {kMask, 7, kAnyId},
                                         {kOther, 0, kAnyId}});
  if (setxattr(program.Path().c_str(), "system.posix_acl_default", folderDefault.data(),
               folderDefault.size(), 0) != 0) {
    GTEST_SKIP() << "no ACLs on this file system: " << std::strerror(errno);
  }
  const std::string reference = program / "made by the kernel";
  const int fd = open(reference.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
  ASSERT_GE(fd, 0);
  close(fd);
  struct stat kernel;
  ASSERT_EQ(stat(reference.c_str(), &kernel), 0);
  ASSERT_NE(AccessAcl(reference), "");
  const std::string output = program / "Interpretednotes.txt";
  for (const bool named : {false, true}) {
    fs::remove(output);
    twin.OnEveryAttempt(named ? NoUnnamedFiles : nullptr);
    const mode_t saved = umask(077);  // which the default ACL overrides
    EXPECT_EQ(FailureOfRun(settings), "");
    umask(saved);
    twin.OnEveryAttempt(nullptr);
    struct stat status;
    ASSERT_EQ(stat(output.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, kernel.st_mode & 07777) << named;
    EXPECT_EQ(AccessAcl(output), AccessAcl(reference)) << named;
  }
}

// In a sticky folder that anyone may write, another user tries to open (and
// lock) every temporary file at every step of making it, as one who would
// stall the run: none can, though the final file is theirs to read.
TEST_F(StagingTest, AnotherUserCannotOpenTheFileWhileItIsMade) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  fs::permissions(program.Path(), fs::perms(01777));
  const std::string output = program / "Interpretednotes.txt";
  // Whether user nobody can open path: 0 opened and locked, 1 opened, 2 not.
  const auto nobodyOpens = [](const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
      // Without root's supplementary groups, which setuid keeps: root run
      // through sudo has group root among them.
      if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0) _exit(3);
      const int fd = open(path.c_str(), O_RDONLY);
      if (fd < 0) _exit(2);
      _exit(flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  for (const bool earlier : {false, true}) {
    fs::remove(output);
    if (earlier) {
      program.Write("Interpretednotes.txt", "earlier result");
      ASSERT_EQ(chmod(output.c_str(), 0644), 0);
    }
    int tries = 0, opened = 0;
    twin.OnEveryAttempt([&](const char* call) {
      if (std::strcmp(call, "flock") == 0 || std::strcmp(call, "write") == 0 ||
          std::strcmp(call, "fdatasync") == 0) {
        for (const std::string& path : TemporaryFilesNow()) {
          ++tries;
          if (nobodyOpens(path) != 2) ++opened;
        }
      }
      return NoUnnamedFiles(call);
    });
    const mode_t saved = umask(022);
    EXPECT_EQ(FailureOfRun(settings), "") << earlier;
    umask(saved);
    twin.OnEveryAttempt(nullptr);
    EXPECT_GT(tries, 0) << earlier;
    EXPECT_EQ(opened, 0) << earlier;
    EXPECT_EQ(nobodyOpens(output), 0) << earlier;  // its final bits let them
    EXPECT_EQ(program.Read("Interpretednotes.txt"), table) << earlier;
    ExpectNoTemporaryFile(program.Path());
  }
}

// In a sticky folder that anyone may write, such as a shared program folder,
// a link at the output name is followed only where the kernel would follow
// it: when it is the runner's or the folder owner's. Anyone else's link could
// have root replace or create any file of the system.
TEST_F(StagingTest, LinksInASharedFolderAreFollowedOnlyAsTheKernelWould) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links and folders other owners";
  fs::permissions(program.Path(), fs::perms(0755));
  program.MakeFolder("vault");
  fs::permissions(program / "vault", fs::perms(0700));
  const std::string shared = program / "shared";
  const std::string output = shared + "/Interpretednotes.txt";
  struct Case {
    const char* name;
    uid_t folderOwner, linkOwner;
    std::string pointee;
    bool followed;
  } cases[] = {
      {"another user's link", 0, kNobody, program / "vault/victim", false},
      {"another user's dangling link", 0, kNobody, program / "vault/new", false},
      {"the runner's own link", kNobody, 0, program / "vault/victim", true},
      {"the folder owner's link", kNobody, kNobody, program / "vault/victim", true},
  };
  for (const Case& c : cases) {
    fs::remove_all(shared);
    fs::remove(program / "vault/new");
    program.Write("vault/victim", "root's own");
    program.MakeFolder("shared");
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    fs::copy_file(program / "notes.txt", shared + "/notes.txt");
    fs::create_symlink(c.pointee, output);
    ASSERT_EQ(lchown(output.c_str(), c.linkOwner, c.linkOwner), 0);
    settings.ProgramFolder = shared;

    const std::string message = FailureOfRun(settings);
    EXPECT_TRUE(fs::is_symlink(output)) << c.name;
    EXPECT_EQ(fs::read_symlink(output).string(), c.pointee) << c.name;
    if (c.followed) {
      EXPECT_EQ(message, "") << c.name;
      EXPECT_EQ(TempFolder::ReadFile(c.pointee), table) << c.name;
    } else {
      EXPECT_EQ(message, "Permission denied: " + output) << c.name;
      EXPECT_EQ(program.Read("vault/victim"), "root's own") << c.name;
      EXPECT_FALSE(program.Exists("vault/new")) << c.name;
    }
    ExpectNoTemporaryFile(shared);
    ExpectNoTemporaryFile(program / "vault");
  }
}

// Only the permission bits of an earlier output pass to the new file: a
// setuid or setgid file of another user's never becomes one of the runner's.
TEST_F(StagingTest, OnlyPermissionBitsPassToTheNewFile) {
  const std::string output = program / "Interpretednotes.txt";
  struct Case {
    mode_t earlier, kept;
  } cases[] = {{06755, 0755}, {04700, 0700}, {02750, 0750}, {01644, 0644}};
  for (const Case& c : cases) {
    program.Write("Interpretednotes.txt", "earlier result");
    ASSERT_EQ(chmod(output.c_str(), c.earlier), 0);
    EXPECT_EQ(FailureOfRun(settings), "");
    struct stat status;
    ASSERT_EQ(stat(output.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.kept) << std::oct << c.earlier;
  }
}

// The earlier file's access ACL passes to the new file as it was; where it
// cannot, the owning group gets only its own entry's rights, never the
// mask's. An ACL the folder's default would give grants nothing the earlier
// file did not.
TEST_F(StagingTest, AccessControlListsGrantNothingNew) {
  const std::string output = program / "Interpretednotes.txt";
  const std::string acl = Acl({{kOwner, 6, kAnyId},
                               {kUser, 6, kNobody},
                               {kGroup, 4, kAnyId},
                               {kMask, 6, kAnyId},
                               {kOther, 4, kAnyId}});
  if (setxattr(output.c_str(), kAccessAcl, acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "no ACLs on this file system: " << std::strerror(errno);
  }
  const std::string folderDefault = Acl({{kOwner, 7, kAnyId},
                                         {kUser, 6, kNobody},
                                         {kGroup, 5, kAnyId},
                                         {kMask, 7, kAnyId},
                                         {kOther, 5, kAnyId}});
  struct Case {
    const char* name;
    bool earlierAcl;
    bool folderDefault;
    const char* failing;  // a call that fails with EOPNOTSUPP, or nullptr
    std::string acl;      // the new file's
    mode_t mode;          // the new file's
  } cases[] = {
      {"ACL carried over", true, false, nullptr, acl, 0664},
      {"ACL that cannot be set", true, false, "fsetxattr", "", 0644},
      {"folder default, earlier without ACL", false, true, nullptr, "", 0640},
  };
  for (const Case& c : cases) {
    for (const bool named : {false, true}) {
      program.Write("Interpretednotes.txt", "earlier result");
      ASSERT_EQ(chmod(output.c_str(), 0640), 0);
      if (c.earlierAcl) {
        ASSERT_EQ(setxattr(output.c_str(), kAccessAcl, acl.data(), acl.size(), 0), 0);
      }
      if (c.folderDefault) {
        ASSERT_EQ(setxattr(program.Path().c_str(), "system.posix_acl_default", folderDefault.data(),
                           folderDefault.size(), 0),
                  0);
      }
      twin.OnEveryAttempt([&](const char* call) {
        if (c.failing != nullptr && std::strcmp(call, c.failing) == 0) return EOPNOTSUPP;
        return named ? NoUnnamedFiles(call) : 0;
      });
      EXPECT_EQ(FailureOfRun(settings), "") << c.name;
      twin.OnEveryAttempt(nullptr);
      removexattr(program.Path().c_str(), "system.posix_acl_default");
      EXPECT_EQ(program.Read("Interpretednotes.txt"), table) << c.name;
      EXPECT_EQ(AccessAcl(output), c.acl) << c.name << (named ? ", named" : "");
      struct stat status;
      ASSERT_EQ(stat(output.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, c.mode) << c.name << (named ? ", named" : "");
    }
  }
}

// The new file keeps the earlier one's owner and group wherever the runner
// may give them: root never locks the owner out of their own output. A user
// who may not give a file away keeps its group where they belong to it.
TEST_F(StagingTest, EarlierOwnerAndGroupAreKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files other owners";
  fs::permissions(program.Path(), fs::perms(0777));
  fs::permissions(learner.Path(), fs::perms(0755));
  struct Case {
    const char* name;
    uid_t runner;
    gid_t runnerGroup;
    std::vector<gid_t> groups;
    const char* file;
    uid_t owner;
    gid_t group;
    mode_t mode;
    uid_t newOwner;
    gid_t newGroup;
  } cases[] = {
      {"root over another user's output",
       0,
       0,
       {},
       "Interpretednotes.txt",
       kNobody,
       kUsers,
       0640,
       kNobody,
       kUsers},
      {"root over another user's record",
       0,
       0,
       {},
       "LastFileOpened.txt",
       kNobody,
       kUsers,
       0640,
       kNobody,
       kUsers},
      {"a member of the file's group",
       kNobody,
       kNoGroup,
       {kUsers},
       "Interpretednotes.txt",
       0,
       kUsers,
       0664,
       kNobody,
       kUsers},
      {"a user outside the file's group",
       kNobody,
       kNoGroup,
       {},
       "Interpretednotes.txt",
       0,
       0,
       0666,
       kNobody,
       kNoGroup},
  };
  for (const Case& c : cases) {
    const std::string path = program / c.file;
    settings.WriteLastFileRecord = std::string(c.file) == "LastFileOpened.txt";
    program.Write(c.file, "earlier\r\n");
    ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(RunAs(c.runner, c.runnerGroup, c.groups), "") << c.name;
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, c.newOwner) << c.name;
    EXPECT_EQ(status.st_gid, c.newGroup) << c.name;
    EXPECT_EQ(status.st_mode & 07777, c.mode) << c.name;
    EXPECT_NE(program.Read(c.file), "earlier\r\n") << c.name;
    ExpectNoTemporaryFile(program.Path());
  }
}

// Files that only look like temporary files are the user's: the cleanup of
// what killed runs left never touches them, on either kind of file system.
TEST_F(StagingTest, LookAlikeNamesAreKeptByteForByte) {
  const std::vector<std::string> files = {
      ".tessary-Notes.md",  ".tessary-v2.0.txt", ".tessary-ABCDEFGH", ".tessary-abcdefg",
      ".tessary-abcdefghi", ".tessary-hard0001", "keep.txt"};
  for (const std::string& name : files) program.Write(name, "the user's " + name);
  fs::remove(program / ".tessary-hard0001");
  fs::create_hard_link(program / "keep.txt", program / ".tessary-hard0001");
  fs::create_symlink("keep.txt", program / ".tessary-link0001");
  program.MakeFolder(".tessary-fold0001");
  const bool root = geteuid() == 0;
  if (root) {
    program.Write(".tessary-nobody01", "another user's");
    ASSERT_EQ(chown((program / ".tessary-nobody01").c_str(), kNobody, kNoGroup), 0);
  }
  // As old as what a killed run left: only the name and the kind tell them apart.
  const timespec longAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  for (const auto& entry : fs::directory_iterator(program.Path())) {
    ASSERT_EQ(utimensat(AT_FDCWD, entry.path().c_str(), longAgo, AT_SYMLINK_NOFOLLOW), 0);
  }
  const std::string listing = program.Listing();
  for (const bool named : {false, true}) {
    twin.OnEveryAttempt(named ? NoUnnamedFiles : nullptr);
    EXPECT_EQ(FailureOfRun(settings), "");
    EXPECT_EQ(program.Listing(), listing) << named;
    for (const std::string& name : files) {
      EXPECT_EQ(program.Read(name),
                "the user's " + (name == ".tessary-hard0001" ? "keep.txt" : name))
          << name;
    }
    EXPECT_TRUE(fs::is_symlink(program / ".tessary-link0001"));
    EXPECT_TRUE(fs::is_directory(program / ".tessary-fold0001"));
    if (root) {
      EXPECT_EQ(program.Read(".tessary-nobody01"), "another user's");
    }
  }
}

// A link at the record or at the output that points into a folder that does
// not exist names that folder; the link is left as it was.
TEST_F(StagingTest, DanglingLinkIntoAMissingFolderNamesTheFolder) {
  struct Case {
    const char* name;
    const char* link;
    std::string pointee;
    std::string missing;
  } cases[] = {
      {"output, absolute", "Interpretednotes.txt", program / "missing/sub/x.txt",
       program / "missing/sub"},
      {"output, relative", "Interpretednotes.txt", "missing/x.txt", program / "missing"},
      {"record", "LastFileOpened.txt", program / "gone/LastFileOpened.txt", program / "gone"},
  };
  for (const Case& c : cases) {
    settings.WriteLastFileRecord = std::string(c.link) == "LastFileOpened.txt";
    fs::remove(program / c.link);
    fs::create_symlink(c.pointee, program / c.link);
    EXPECT_EQ(FailureOfRun(settings), "Path not found: " + c.missing) << c.name;
    EXPECT_EQ(fs::read_symlink(program / c.link).string(), c.pointee) << c.name;
    EXPECT_FALSE(fs::exists(c.missing)) << c.name;
    fs::remove(program / c.link);
  }
}

// Every call that a signal can interrupt is made again, and every short
// write continued: a run whose calls each fail once with EINTR, and whose
// writes pass on a few bytes at a time, writes exactly what a plain run does.
TEST_F(StagingTest, InterruptedCallsAndShortWritesChangeNothing) {
  settings.WriteLastFileRecord = true;
  learner.Write("parameters.params", "");  // read, not mapped
  program.Write("LastFileOpened.txt", "old\r\n");
  EXPECT_EQ(FailureOfRun(settings), "");
  const std::string plain = program.Read("Interpretednotes.txt");
  const std::string record = program.Read("LastFileOpened.txt");
  const std::set<std::string> common = {"open",         "flock", "fchmod",    "lgetxattr",
                                        "fremovexattr", "write", "fdatasync", "renameat",
                                        "fsync",        "read"};
  struct Case {
    const char* name;
    bool named;
    std::set<std::string> calls;  // besides the common ones
  } cases[] = {
      {"unnamed", false, {"openat O_TMPFILE", "linkat"}},
      {"named", true, {"openat"}},
  };
  for (const Case& c : cases) {
    program.Write("Interpretednotes.txt", "earlier result");
    program.Write("LastFileOpened.txt", "old\r\n");
    std::set<std::string> seen;
    long attempts = 0;
    twin.OnEveryAttempt([&](const char* call) {
      seen.insert(call);
      if (c.named && NoUnnamedFiles(call) != 0) return EOPNOTSUPP;
      return ++attempts % 2 == 1 ? EINTR : 0;
    });
    twin.LimitWrites(5);
    EXPECT_EQ(FailureOfRun(settings), "") << c.name;
    twin.OnEveryAttempt(nullptr);
    twin.LimitWrites(0);
    EXPECT_EQ(program.Read("Interpretednotes.txt"), plain) << c.name;
    EXPECT_EQ(program.Read("LastFileOpened.txt"), record) << c.name;
    std::set<std::string> expected = common;
    expected.insert(c.calls.begin(), c.calls.end());
    for (const std::string& call : expected)
      EXPECT_EQ(seen.count(call), 1u) << c.name << ": " << call;
    ExpectNoTemporaryFile(program.Path());
  }
}

// What a failure at each step of putting the file in place leaves: before
// the rename, the earlier output; after it (the folder's entry put on disk),
// the new output, complete. Never a temporary file.
TEST_F(StagingTest, FailureAtEachStepOfCommitting) {
  const std::string output = program / "Interpretednotes.txt";
  struct Case {
    const char* call;
    bool named;
    bool newInPlace;
  } cases[] = {
      {"fdatasync", false, false}, {"linkat", false, false}, {"renameat", false, false},
      {"renameat", true, false},   {"fsync", false, true},   {"fsync", true, true},
  };
  for (const Case& c : cases) {
    program.Write("Interpretednotes.txt", "earlier result");
    twin.OnEveryAttempt([&](const char* call) {
      if (std::strcmp(call, c.call) == 0) return EIO;
      return c.named ? NoUnnamedFiles(call) : 0;
    });
    EXPECT_EQ(FailureOfRun(settings), "Input/output error: " + output) << c.call;
    twin.OnEveryAttempt(nullptr);
    EXPECT_EQ(program.Read("Interpretednotes.txt"), c.newInPlace ? table : "earlier result")
        << c.call << (c.named ? ", named" : "");
    ExpectNoTemporaryFile(program.Path());
  }
}

// The interpreted file and the workbook of one run: when the workbook cannot
// take its name after the interpreted file has taken its own, the interpreted
// file gets its earlier version back (or, where there was none, goes), so
// both are the earlier ones. Where even that fails, the message says which
// is new.
TEST_F(StagingTest, PairIsBothNewOrBothEarlier) {
  const std::string output = program / "Interpretednotes.txt";
  const std::string workbook = program / "notes.xlsx";
  settings.Workbook = OutputPlace::File(workbook);
  struct Case {
    const char* name;
    int error;  // of the workbook's rename
    bool earlierOutput, earlierWorkbook;
    const char* putBackFails;   // the call that fails with EIO in putting the output back
    bool linkedOutput = false;  // the earlier output has a second name, linked.txt
  } cases[] = {
      {"busy", EBUSY, true, true, nullptr},
      {"I/O error", EIO, true, true, nullptr},
      {"no earlier output", EBUSY, false, true, nullptr},
      {"no earlier workbook", EIO, true, false, nullptr},
      {"neither earlier", EBUSY, false, false, nullptr},
      {"earlier output cannot go back", EBUSY, true, true, "renameat"},
      {"new output cannot go", EIO, false, false, "unlinkat"},
      {"earlier output linked", EBUSY, true, true, nullptr, true},
      {"linked earlier output cannot be named again", EBUSY, true, true, "linkat", true},
  };
  for (const bool named : {false, true}) {
    for (const Case& c : cases) {
      const std::string name = std::string(c.name) + (named ? ", named" : ", unnamed");
      fs::remove(output);
      fs::remove(workbook);
      if (c.earlierOutput) program.Write("Interpretednotes.txt", "earlier result");
      if (c.earlierWorkbook) program.Write("notes.xlsx", "earlier workbook");
      fs::remove(program / "linked.txt");
      if (c.linkedOutput) fs::create_hard_link(output, program / "linked.txt");
      int renames = 0;
      bool secondFailed = false, putBackFailed = false;
      twin.OnEveryAttempt([&](const char* call) {
        if (named && NoUnnamedFiles(call) != 0) return EOPNOTSUPP;
        if (std::strcmp(call, "renameat") == 0 && ++renames == 2) {
          secondFailed = true;
          return c.error;
        }
        if (secondFailed && c.putBackFails != nullptr && !putBackFailed &&
            std::strcmp(call, c.putBackFails) == 0) {
          putBackFailed = true;
          return EIO;
        }
        return 0;
      });
      std::string expected = std::string(std::strerror(c.error)) + ": " + workbook;
      if (c.putBackFails != nullptr)
        expected += " (" + output + " is new, " + workbook + " is not)";
      EXPECT_EQ(FailureOfRun(settings), expected) << name;
      twin.OnEveryAttempt(nullptr);
      EXPECT_TRUE(secondFailed) << name;
      EXPECT_EQ(putBackFailed, c.putBackFails != nullptr) << name;
      if (c.putBackFails != nullptr) {
        EXPECT_EQ(program.Read("Interpretednotes.txt"), table) << name;
      } else if (c.earlierOutput) {
        EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result") << name;
        // The very file that was there, still one with its other name.
        if (c.linkedOutput) {
          EXPECT_TRUE(fs::equivalent(output, program / "linked.txt")) << name;
        }
      } else {
        EXPECT_FALSE(fs::exists(output)) << name;
      }
      if (c.earlierWorkbook) {
        EXPECT_EQ(program.Read("notes.xlsx"), "earlier workbook") << name;
      } else {
        EXPECT_FALSE(fs::exists(workbook)) << name;
      }
      if (c.linkedOutput) {
        EXPECT_EQ(program.Read("linked.txt"), "earlier result") << name;
      }
      ExpectNoTemporaryFile(program.Path());
      // Nothing is left in the way of a run that succeeds.
      EXPECT_EQ(FailureOfRun(settings), "") << name;
      EXPECT_EQ(program.Read("Interpretednotes.txt"), table) << name;
      EXPECT_EQ(program.Read("notes.xlsx").substr(0, 2), "PK") << name;
      ExpectNoTemporaryFile(program.Path());
    }
  }
}

// The earlier output, kept under a temporary name while the workbook takes
// its own, is as old as the user's file and so looks like a killed run's
// leftover: another run's cleanup at that moment leaves it, and it still
// goes back.
TEST_F(StagingTest, KeptEarlierOutputOutlivesAnotherRunsCleanup) {
  settings.Workbook = OutputPlace::File(program / "notes.xlsx");
  for (const bool named : {false, true}) {
    program.Write("Interpretednotes.txt", "earlier result");
    program.Write("notes.xlsx", "earlier workbook");
    int renames = 0;
    bool otherRunCompleted = false;
    twin.OnEveryAttempt([&](const char* call) {
      if (named && NoUnnamedFiles(call) != 0) return EOPNOTSUPP;
      if (std::strcmp(call, "renameat") != 0 || ++renames != 2) return 0;
      AgeTemporaryFiles();
      otherRunCompleted = OtherRunCompletes(named);
      return EBUSY;
    });
    EXPECT_EQ(FailureOfRun(settings), "Device or resource busy: " + settings.Workbook.Path)
        << named;
    twin.OnEveryAttempt(nullptr);
    EXPECT_TRUE(otherRunCompleted) << named;
    EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result") << named;
    EXPECT_EQ(program.Read("notes.xlsx"), "earlier workbook") << named;
    ExpectNoTemporaryFile(program.Path());
  }
}

// An interrupting signal between the two names waits until both have
// theirs, or until the first has its earlier file back: the killed run
// leaves both new or both earlier, and nothing else.
TEST_F(StagingTest, SignalBetweenThePairsNamesWaits) {
  settings.Workbook = OutputPlace::File(program / "notes.xlsx");
  for (const bool named : {false, true}) {
    for (const bool secondFails : {false, true}) {
      const std::string name =
          std::string(secondFails ? "second fails" : "second named") + (named ? ", named" : "");
      program.Write("Interpretednotes.txt", "earlier result");
      program.Write("notes.xlsx", "earlier workbook");
      const pid_t child = fork();
      if (child == 0) {
        testing::DefaultInterruptSignals();
        PrepareForInterrupts();
        int renames = 0;
        twin.OnEveryAttempt([&](const char* call) {
          if (named && NoUnnamedFiles(call) != 0) return EOPNOTSUPP;
          if (std::strcmp(call, "renameat") != 0 || ++renames != 2) return 0;
          kill(getpid(), SIGTERM);
          return secondFails ? EBUSY : 0;
        });
        FailureOfRun(settings);
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
          << name << ", status " << status;
      if (secondFails) {
        EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result") << name;
        EXPECT_EQ(program.Read("notes.xlsx"), "earlier workbook") << name;
      } else {
        EXPECT_EQ(program.Read("Interpretednotes.txt"), table) << name;
        EXPECT_EQ(program.Read("notes.xlsx").substr(0, 2), "PK") << name;
      }
      ExpectNoTemporaryFile(program.Path());
    }
  }
}

// A run killed outright at either of the pair's renames, with the earlier
// interpreted file linked under other names: a later run removes all that
// the killed run left, and the other names, one like a temporary file's
// among them, stay one file with the same bytes. A name like ours on a file
// with other names may be the user's, so it is never taken for a killed
// run's.
TEST_F(StagingTest, KilledPairLeavesNothingBesideALinkedEarlierOutput) {
  const std::string output = program / "Interpretednotes.txt";
  settings.Workbook = OutputPlace::File(program / "notes.xlsx");
  const std::string links[] = {program / "linked.txt", program / ".tessary-users001"};
  for (const bool named : {false, true}) {
    for (const int killedAt : {1, 2}) {  // the pair's first rename, or its second
      const std::string name =
          "killed at rename " + std::to_string(killedAt) + (named ? ", named" : ", unnamed");
      program.Write("Interpretednotes.txt", "earlier result");
      program.Write("notes.xlsx", "earlier workbook");
      for (const std::string& link : links) fs::create_hard_link(output, link);
      struct stat earlier;
      ASSERT_EQ(stat(output.c_str(), &earlier), 0);
      const pid_t child = fork();
      if (child == 0) {
        int renames = 0;
        twin.OnEveryAttempt([&](const char* call) {
          if (named && NoUnnamedFiles(call) != 0) return EOPNOTSUPP;
          if (std::strcmp(call, "renameat") == 0 && ++renames == killedAt) raise(SIGKILL);
          return 0;
        });
        FailureOfRun(settings);
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << name;
      EXPECT_EQ(program.Read("Interpretednotes.txt"), killedAt == 1 ? "earlier result" : table)
          << name;
      EXPECT_EQ(program.Read("notes.xlsx"), "earlier workbook") << name;
      AgeTemporaryFiles();  // the user's look-alike too

      EXPECT_EQ(FailureOfRun(settings), "") << name;
      EXPECT_EQ(program.Listing(),
                ".tessary-users001 Interpretednotes.txt linked.txt notes.txt notes.xlsx")
          << name;
      for (const std::string& link : links) {
        struct stat now;
        ASSERT_EQ(stat(link.c_str(), &now), 0) << name;
        EXPECT_EQ(now.st_ino, earlier.st_ino) << link << ", " << name;
        EXPECT_EQ(now.st_nlink, 2u) << link << ", " << name;
        EXPECT_EQ(TempFolder::ReadFile(link), "earlier result") << link << ", " << name;
      }
      for (const std::string& link : links) fs::remove(link);
      EXPECT_EQ(program.Read("Interpretednotes.txt"), table) << name;
      EXPECT_EQ(program.Read("notes.xlsx").substr(0, 2), "PK") << name;
    }
  }
}

}  // namespace
}  // namespace tessary
