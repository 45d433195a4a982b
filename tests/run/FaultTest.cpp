// Faults of the disk and of the inputs, for the run as a whole: what the user
// is told, and that nothing already on disk is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"
#include "text/FileError.h"
#include "text/LineWriter.h"

namespace tessary {
namespace {

using testing::RecordingHost;
using testing::TempFolder;
namespace fs = std::filesystem;

class FaultTest : public ::testing::Test {
 protected:
  FaultTest() {
    std::string annotation = "Name\tGloss\r\n";
    for (int i = 0; i < 20000; ++i) annotation += "*CC\tno clusters at all, anywhere\r\n";
    program.Write("notes.txt", annotation);
    program.Write("Interpretednotes.txt", "earlier result");
    learner.Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\n");
    learner.Write("programtrace.txt", "- *CC\t1\t2\t3\tns\r\n");
    learner.Write("parameters.params", "a=1\r\n");
    settings.LearnerFolder = learner.Path();
    settings.ProgramFolder = program.Path();
    settings.AnnotationFileName = "notes.txt";
  }

  // The failure message of a run, or nothing when it succeeds.
  std::string Run() {
    RecordingHost host;
    RunInterpretation(settings, host);
    const std::string failed = "fail: ";
    for (const std::string& event : host.events) {
      if (event.rfind(failed, 0) == 0) return event.substr(failed.size());
    }
    return "";
  }

  // The earlier output is untouched and no temporary file is left beside it.
  void ExpectNothingLost(const std::string& folder) {
    EXPECT_EQ(TempFolder::ReadFile(folder + "/Interpretednotes.txt"), "earlier result");
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos)
          << entry.path();
    }
  }

  TempFolder program, learner;
  RunSettings settings;
};

TEST_F(FaultTest, OutputThatCannotBeCreated) {
  settings.WriteLastFileRecord = false;
  settings.ProgramFolder = program / "missing";
  EXPECT_EQ(Run(), "Path not found: " + program.Path() + "/missing/Interpretednotes.txt");

  settings.ProgramFolder = program.Path();
  fs::remove(program / "Interpretednotes.txt");
  program.MakeFolder("Interpretednotes.txt/kept");
  EXPECT_EQ(Run(), "Path/File access error: " + (program / "Interpretednotes.txt"));
  EXPECT_TRUE(fs::is_directory(program / "Interpretednotes.txt/kept"));
}

// A write that fails midway, in a child process whose files may not grow past
// 64 KiB; the output here is about 700 KiB.
TEST_F(FaultTest, WriteThatFailsMidwayLeavesNoPartialFile) {
  const std::string messageFile = learner / "message.txt";
  pid_t child = fork();
  if (child == 0) {
    rlimit limit{64 * 1024, 64 * 1024};
    signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing the process
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string message = Run();
    std::FILE* out = std::fopen(messageFile.c_str(), "wb");
    std::fwrite(message.data(), 1, message.size(), out);
    std::fclose(out);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(TempFolder::ReadFile(messageFile),
            "File too large: " + (program / "Interpretednotes.txt"));
  ExpectNothingLost(program.Path());
}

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
  EXPECT_EQ(Run(), "Disk full: " + small + "/Interpretednotes.txt");
  ExpectNothingLost(small);
}

TEST(LineWriter, DeviceWithoutSpaceIsDiskFull) {
  LineWriter writer(FileHandle(std::fopen("/dev/full", "wb")), "/dev/full");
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
    EXPECT_EQ(Run(), c.message + c.path) << c.name;
    ExpectNothingLost(program.Path());
    fs::remove(c.path);
    TempFolder::WriteFile(c.path, saved);
  }
}

}  // namespace
}  // namespace tessary
