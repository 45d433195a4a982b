// Faults of the disk and of the inputs, for the run as a whole: what the user
// is told, and that nothing already on disk is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "io/File.h"
#include "io/FileError.h"
#include "io/InterruptCleanup.h"
#include "io/LineWriter.h"
#include "run/LearnerRun.h"
#include "run/TemporaryFiles.h"

namespace tessary {
namespace {

using testing::ExpectNoTemporaryFile;
using testing::FailureOfRun;
using testing::PrepareLearnerRun;
using testing::TempFolder;
namespace fs = std::filesystem;

class FaultTest : public ::testing::Test {
 protected:
  FaultTest() : settings(PrepareLearnerRun(program, learner.Path(), 20000)) {}

  // The failure message of a run in a child process, which prepare sets up
  // first (limits, another user) as the program's own start does.
  std::string RunInChild(const std::function<void()>& prepare) {
    return testing::TextFromChild([&] {
      PrepareForInterrupts();
      prepare();
      return FailureOfRun(settings);
    });
  }

  // The earlier output is untouched and no temporary file is left beside it.
  void ExpectNothingLost(const std::string& folder) {
    EXPECT_EQ(TempFolder::ReadFile(folder + "/Interpretednotes.txt"), "earlier result");
    ExpectNoTemporaryFile(folder);
  }

  TempFolder program, learner;
  RunSettings settings;  // after the folders, which it is made from
};

TEST_F(FaultTest, OutputThatCannotBeCreated) {
  settings.WriteLastFileRecord = false;
  settings.ProgramFolder = program / "missing";
  EXPECT_EQ(FailureOfRun(settings),
            "Path not found: " + program.Path() + "/missing/Interpretednotes.txt");

  settings.ProgramFolder = program.Path();
  fs::remove(program / "Interpretednotes.txt");
  program.MakeFolder("Interpretednotes.txt/kept");
  EXPECT_EQ(FailureOfRun(settings),
            "Path/File access error: " + (program / "Interpretednotes.txt"));
  EXPECT_TRUE(fs::is_directory(program / "Interpretednotes.txt/kept"));
}

// A write that fails midway, in a child process whose files may not grow past
// 64 KiB; the output here is about 700 KiB. SIGXFSZ keeps its default
// action, which would kill the program without a word unless it ignores it.
TEST_F(FaultTest, WriteThatFailsMidwayLeavesNoPartialFile) {
  signal(SIGXFSZ, SIG_DFL);
  const std::string message = RunInChild([] {
    rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(message, "File too large: " + (program / "Interpretednotes.txt"));
  ExpectNothingLost(program.Path());
}

// Only in a build without sanitizers, whose allocators report running out
// in their own way.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(FaultTest, OutOfMemoryNamesTheFile) {
  // One annotation line larger than the memory the child may still take.
  program.Write("notes.txt", "Name\r\n" + std::string(160 << 20, 'x') + "\r\n");
  const std::string message = RunInChild([] {
    rlimit limit{128 << 20, 128 << 20};
    setrlimit(RLIMIT_AS, &limit);
  });
  EXPECT_EQ(message, "Out of memory: " + (program / "notes.txt"));
  ExpectNothingLost(program.Path());
}
#endif

// A disk that is really full: a 1 MiB tmpfs that holds the annotation file
// (about 640 KiB) but not the output, where the system allows mounting one.
TEST_F(FaultTest, FullDiskSaysDiskFull) {
  program.MakeFolder("small");
  const std::string small = program / "small";
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};
  fs::copy_file(program / "notes.txt", small + "/notes.txt");
  TempFolder::WriteFile(small + "/Interpretednotes.txt", "earlier result");
  settings.ProgramFolder = small;
  settings.WriteLastFileRecord = false;
  EXPECT_EQ(FailureOfRun(settings), "Disk full: " + small + "/Interpretednotes.txt");
  ExpectNothingLost(small);
}

// A workbook that cannot take its name because a file is mounted over it
// (the kernel refuses the rename with EBUSY), after the interpreted file
// has taken its own: both outputs are the earlier ones again.
TEST_F(FaultTest, WorkbookThatCannotTakeItsNameLeavesBothEarlier) {
  settings.WriteLastFileRecord = false;
  const std::string workbook = program / "notes.xlsx";
  program.Write("notes.xlsx", "earlier workbook");
  program.Write("covering", "earlier workbook");
  if (mount((program / "covering").c_str(), workbook.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind-mount a file here (needs root)";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{workbook};
  settings.Workbook = OutputPlace::File(workbook);
  EXPECT_EQ(FailureOfRun(settings), "Device or resource busy: " + workbook);
  EXPECT_EQ(program.Read("notes.xlsx"), "earlier workbook");
  ExpectNothingLost(program.Path());
}

TEST(LineWriter, DeviceWithoutSpaceIsDiskFull) {
  File full(open("/dev/full", O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(full.IsOpen());
  LineWriter writer(full, "/dev/full");
  writer.Write("x");
  writer.EndLine();
  try {
    writer.Close();
    FAIL() << "no failure";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Disk full: /dev/full");
  }
}

TEST_F(FaultTest, InputsThatAreFoldersOrUnreadable) {
  struct Case {
    const char* name;
    std::string path;  // replaced by a folder, or by a link to a file that cannot be read
    bool folder;
    std::string message;
  } cases[] = {
      {"grammar folder", learner / "grammar.txt", true, "Path/File access error: "},
      {"trace folder", learner / "programtrace.txt", true, "Path/File access error: "},
      {"annotation folder", program / "notes.txt", true, "Path/File access error: "},
      {"parameters folder", learner / "parameters.params", true, "Path/File access error: "},
      // Reading /proc/self/mem at its start fails with EIO, for root too.
      {"unreadable grammar", learner / "grammar.txt", false, "Input/output error: "},
      {"unreadable annotation", program / "notes.txt", false, "Input/output error: "},
  };
  for (const Case& c : cases) {
    const std::string saved = TempFolder::ReadFile(c.path);
    fs::remove(c.path);
    if (c.folder) {
      fs::create_directory(c.path);
    } else {
      fs::create_symlink("/proc/self/mem", c.path);
    }
    EXPECT_EQ(FailureOfRun(settings), c.message + c.path) << c.name;
    ExpectNothingLost(program.Path());
    fs::remove(c.path);
    TempFolder::WriteFile(c.path, saved);
  }
}

// An output path that names an input, however it is spelled, is refused
// before anything is written, the last-file record included.
TEST_F(FaultTest, OutputThatWouldReplaceAnInputIsRefused) {
  program.MakeFolder("a");
  program.MakeFolder("Interpreteda");
  program.MakeFolder("Interpretedb");
  program.MakeFolder("b");
  const std::string notes = program.Read("notes.txt");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string output;
  } cases[] = {
      {"annotation through ..", [&] { settings.AnnotationFileName = "a/../notes.txt"; },
       program / "Interpreteda/../notes.txt"},
      {"record through ..",
       [&] {
         settings.AnnotationFileName = "b/../LastFileOpened.txt";
         program.Write("LastFileOpened.txt", "Name\r\n");
       },
       program / "LastFileOpened.txt"},
      {"grammar as output", [&] { settings.Table = OutputPlace::File(learner / "grammar.txt"); },
       learner / "grammar.txt"},
      {"parameters through a link",
       [&] {
         fs::create_symlink(learner / "parameters.params", program / "link");
         settings.Table = OutputPlace::File(program / "link");
       },
       program / "link"},
  };
  for (const Case& c : cases) {
    settings.AnnotationFileName = "notes.txt";
    settings.Table = OutputPlace::InProgramFolder();
    fs::remove(program / "LastFileOpened.txt");
    c.arrange();
    const std::string before = program.Listing() + learner.Listing();
    const std::string grammar = learner.Read("grammar.txt");
    EXPECT_EQ(FailureOfRun(settings), "Output would replace an input: " + c.output) << c.name;
    EXPECT_EQ(program.Listing() + learner.Listing(), before) << c.name;
    EXPECT_EQ(program.Read("notes.txt"), notes) << c.name;
    EXPECT_EQ(learner.Read("grammar.txt"), grammar) << c.name;
    EXPECT_EQ(learner.Read("parameters.params"), "a=1\r\n") << c.name;
  }
}

// Every name at which the system lets the user create a file works: the
// temporary file never makes a legal name too long.
TEST_F(FaultTest, LongestLegalOutputNamesWork) {
  settings.WriteLastFileRecord = false;
  const std::string longName(255 - std::string("Interpreted").size(), 'n');
  program.Write(longName, "Name\r\n*CC\r\n");
  settings.AnnotationFileName = longName;
  EXPECT_EQ(FailureOfRun(settings), "");
  EXPECT_EQ(program.Read("Interpreted" + longName).substr(0, 11), "Index\tName\t");

  // A folder path so deep that the output path is a few bytes short of PATH_MAX.
  std::string deep = program.Path();
  while (deep.size() + 201 + 1 + 11 + 10 < PATH_MAX - 8) deep += "/" + std::string(200, 'd');
  fs::create_directories(deep);
  const std::string name(PATH_MAX - 2 - deep.size() - 1 - 11 - 2, 'x');
  TempFolder::WriteFile(deep + "/" + name, "Name\r\n*CC\r\n");
  settings.ProgramFolder = deep;
  settings.AnnotationFileName = name;
  ASSERT_LT((deep + "/Interpreted" + name).size(), size_t{PATH_MAX});
  EXPECT_EQ(FailureOfRun(settings), "");
  EXPECT_TRUE(fs::exists(deep + "/Interpreted" + name));
  ExpectNoTemporaryFile(deep);
}

TEST_F(FaultTest, EarlierOutputKeepsItsPermissionsAndLinks) {
  settings.WriteLastFileRecord = false;
  const std::string output = program / "Interpretednotes.txt";
  for (fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
    fs::permissions(output, mode);
    EXPECT_EQ(FailureOfRun(settings), "");
    EXPECT_EQ(fs::status(output).permissions(), mode);
  }

  // A link at the output name stays a link; the file it names is replaced.
  fs::remove(output);
  TempFolder::WriteFile(program / "real.txt", "earlier");
  fs::create_symlink("real.txt", output);
  EXPECT_EQ(FailureOfRun(settings), "");
  EXPECT_TRUE(fs::is_symlink(output));
  EXPECT_EQ(program.Read("real.txt").substr(0, 11), "Index\tName\t");

  // A dangling link: the file it names is created.
  fs::remove(program / "real.txt");
  EXPECT_EQ(FailureOfRun(settings), "");
  EXPECT_TRUE(fs::is_symlink(output));
  EXPECT_EQ(program.Read("real.txt").substr(0, 11), "Index\tName\t");
  ExpectNoTemporaryFile(program.Path());
}

// An earlier output that the user may not write is not replaced, as a
// direct write would not. Root may write anything, so the run is made by
// another user where the test runs as root.
TEST_F(FaultTest, ReadOnlyEarlierOutputIsNotReplaced) {
  settings.WriteLastFileRecord = false;
  fs::permissions(program / "Interpretednotes.txt", fs::perms(0444));
  for (const std::string& folder : {program.Path(), learner.Path()}) {
    fs::permissions(folder, fs::perms::all);
    for (const auto& entry : fs::directory_iterator(folder)) {
      fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
    }
  }
  const std::string message = RunInChild([] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
  });
  EXPECT_EQ(message, "Permission denied: " + (program / "Interpretednotes.txt"));
  ExpectNothingLost(program.Path());
}

// A FIFO, a device or a socket is refused at once, not read or replaced:
// a FIFO would block the run forever and /dev/zero would never end.
TEST_F(FaultTest, SpecialFilesAreRefusedWithoutBlocking) {
  struct Case {
    const char* name;
    std::string path;
    bool fifo;  // otherwise a link to /dev/zero
  } cases[] = {
      {"annotation FIFO", program / "notes.txt", true},
      {"grammar FIFO", learner / "grammar.txt", true},
      {"trace FIFO", learner / "programtrace.txt", true},
      {"parameters FIFO", learner / "parameters.params", true},
      {"grammar device", learner / "grammar.txt", false},
      {"annotation device", program / "notes.txt", false},
      {"output FIFO", program / "Interpretednotes.txt", true},
  };
  for (const Case& c : cases) {
    const std::string saved = TempFolder::ReadFile(c.path);
    fs::remove(c.path);
    if (c.fifo) {
      ASSERT_EQ(mkfifo(c.path.c_str(), 0600), 0);
    } else {
      fs::create_symlink("/dev/zero", c.path);
    }
    EXPECT_EQ(FailureOfRun(settings), "Path/File access error: " + c.path) << c.name;
    EXPECT_FALSE(fs::is_regular_file(c.path)) << c.name;
    fs::remove(c.path);
    TempFolder::WriteFile(c.path, saved);
    ExpectNothingLost(program.Path());
  }
}

}  // namespace
}  // namespace tessary
