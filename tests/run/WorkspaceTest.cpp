// Where the program folder is, and the workspace an installed copy makes.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "FailingSystem.h"
#include "TempFolder.h"
#include "io/FileError.h"
#include "io/Platform.h"
#include "run/Workspace.h"

namespace tessary {
namespace {

using testing::TempFolder;

// One row of the program-folder table: whether the executables' folder carries the installed-copy
// mark, the TESSARY_HOME value passed in, and the expected folder with placeholders that Expand
// fills in.
struct FolderCase {
  const char* name;
  bool marked;
  std::string tessaryHome;  // BIN stands for the executables' folder
  std::string expected;     // BIN, HOME and CWD stand for those folders
};

// Only a placeholder at the very start of the text is replaced, so "HOME/Tessary" becomes
// "/home/jane/Tessary" and "CWD/notes/here" becomes the working folder followed by "/notes/here";
// a placeholder later in the text stays as written.
std::string Expand(std::string text, const std::string& bin) {
  for (const auto& [word, value] : {std::pair<std::string, std::string>{"BIN", bin},
                                    {"HOME", "/home/jane"},
                                    {"CWD", WorkingFolder()}}) {
    if (text.compare(0, word.size(), word) == 0) text.replace(0, word.size(), value);
  }
  return text;
}

// Each case gets a fresh executables' folder, so the mark written for one case cannot carry into
// the next; the home folder passed in is the one Expand uses for HOME.
TEST(Workspace, ProgramFolderIsTheExecutablesOwnUnlessMarkedInstalled) {
  const FolderCase cases[] = {
      {"built copy", false, "", "BIN"},
      {"built copy ignores TESSARY_HOME", false, "/data/notes", "BIN"},
      {"installed copy", true, "", "HOME/Tessary"},
      {"installed copy, TESSARY_HOME", true, "/data/my notes", "/data/my notes"},
      {"installed copy, relative TESSARY_HOME", true, "notes/here", "CWD/notes/here"},
  };
  for (const FolderCase& c : cases) {
    TempFolder bin;
    // Writing the kInstalledCopyMark file into the executables' folder is what makes a case an
    // installed copy.
    if (c.marked) bin.Write(kInstalledCopyMark, "installed\n");
    EXPECT_EQ(ProgramFolderFor(bin.Path(), c.tessaryHome, "/home/jane"),
              Expand(c.expected, bin.Path()))
        << c.name;
  }
}

// The shared data folder is reached by appending "../../share/tessary" to the given folder, and
// the expected path keeps the ".." steps unresolved.
TEST(Workspace, InstalledExampleLiesInTheSharedDataFolder) {
  EXPECT_EQ(InstalledExamplePath("/opt/t/lib/tessary"),
            "/opt/t/lib/tessary/../../share/tessary/AnnotatedTempGrammar.txt");
}

// Bytes a line reader would change if the copy went through one.
const std::string kExample = "Name\tNote\r\n*CC\tno clusters\n\xef\xbb\xbf\rlast";

// The workspace path has a missing parent folder and a space in its name; the last check confirms
// the source example is still intact after the copy.
TEST(Workspace, NewWorkspaceIsMadeWithParentsAndGetsTheExampleByteForByte) {
  TempFolder root;
  root.Write("example.txt", kExample);
  PrepareWorkspace(root / "home/my work", root / "example.txt");
  EXPECT_EQ(root.Read("home/my work/AnnotatedTempGrammar.txt"), kExample);
  EXPECT_EQ(TempFolder::ReadFile(root / "example.txt"), kExample);
}

// A folder that already exists, even an empty one, gets no example, and files already there keep
// their exact bytes, CR LF included.
TEST(Workspace, ExistingWorkspaceIsLeftAsItIs) {
  TempFolder root;
  root.Write("example.txt", kExample);
  root.MakeFolder("empty");
  root.Write("edited/AnnotatedTempGrammar.txt", "mine\n");
  root.Write("edited/LastFileOpened.txt", "mine.txt\r\n");
  PrepareWorkspace(root / "empty", root / "example.txt");
  PrepareWorkspace(root / "edited", root / "example.txt");
  EXPECT_FALSE(root.Exists("empty/AnnotatedTempGrammar.txt"));
  EXPECT_EQ(root.Read("edited/AnnotatedTempGrammar.txt"), "mine\n");
  EXPECT_EQ(root.Read("edited/LastFileOpened.txt"), "mine.txt\r\n");
}

// A missing example fails as FileNotFound against the example's path; a plain file standing where
// a parent folder should be fails as PathNotFound against the workspace path.
TEST(Workspace, FailuresNameTheirPathAndLeaveNoWorkspace) {
  TempFolder root;
  root.Write("example.txt", kExample);
  root.Write("a file", "");
  struct Case {
    const char* name;
    std::string folder;
    std::string example;
    ErrorKind kind;
    std::string path;
  } cases[] = {
      {"no example", root / "new", root / "missing.txt", ErrorKind::FileNotFound,
       root / "missing.txt"},
      {"a file in the way", root / "a file/work", root / "example.txt", ErrorKind::PathNotFound,
       root / "a file/work"},
  };
  for (const Case& c : cases) {
    try {
      PrepareWorkspace(c.folder, c.example);
      // Reached only when PrepareWorkspace returns instead of throwing.
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const FileError& failure) {
      EXPECT_EQ(failure.Kind(), c.kind) << c.name << ": " << failure.what();
      EXPECT_EQ(failure.Path(), c.path) << c.name;
    }
  }
  // The listing shows that neither failure leaves "new" or anything under "a file" behind.
  EXPECT_EQ(root.Listing(), "a file example.txt");
}

// Only mkdir fails, always with ENOSPC; every other call gets 0. The error becomes DiskFull
// against root/work, and the listing shows that no folder was made.
TEST(Workspace, FolderTheSystemCannotMakeIsReportedAgainstTheWorkspace) {
  TempFolder root;
  root.Write("example.txt", kExample);
  testing::FailingSystem system;
  system.OnEveryAttempt([](const char* call) { return std::string(call) == "mkdir" ? ENOSPC : 0; });
  try {
    PrepareWorkspace(root / "work", root / "example.txt");
    ADD_FAILURE() << "no failure";
  } catch (const FileError& failure) {
    EXPECT_EQ(failure.Kind(), ErrorKind::DiskFull) << failure.what();
    EXPECT_EQ(failure.Path(), root / "work");
  }
  EXPECT_EQ(root.Listing(), "example.txt");
}

}  // namespace
}  // namespace tessary
