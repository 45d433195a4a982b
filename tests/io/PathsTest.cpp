// Paths split, joined and compared by the file they name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "io/Paths.h"

namespace tessary {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// With no slash the folder is "."; a file at the root has folder "/"; a trailing slash leaves an
// empty name; and only the last slash is cut, so "a//b" keeps "a/" as its folder.
TEST(Paths, SplitAndJoin) {
  struct Case {
    std::string path, folder, name;
  } cases[] = {
      {"notes.txt", ".", "notes.txt"},
      {"/notes.txt", "/", "notes.txt"},
      {"a/notes.txt", "a", "notes.txt"},
      {"/a/b/notes.txt", "/a/b", "notes.txt"},
      {"a/", "a", ""},
      {"a//b", "a/", "b"},
  };
  for (const Case& c : cases) {
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
  }
  EXPECT_EQ(JoinPath("/a/b", "notes.txt"), "/a/b/notes.txt");
  // A name holding spaces survives a join followed by a split.
  EXPECT_EQ(SplitPath(JoinPath("/a/b", "n o.txt")).name, "n o.txt");
}

// Names count as the same when they reach one file, through "..", ".", a hard link or a symlink; a
// missing file is never the same as one that exists.
TEST(Paths, SameFileHoweverSpelled) {
  TempFolder folder;
  folder.Write("notes.txt", "x");
  folder.Write("other.txt", "y");
  folder.MakeFolder("sub");
  fs::create_hard_link(folder / "notes.txt", folder / "hard.txt");
  fs::create_symlink(folder / "notes.txt", folder / "soft.txt");
  const std::string notes = folder / "notes.txt";
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {notes, notes, true},
      {notes, folder / "sub/../notes.txt", true},
      {notes, folder / "./notes.txt", true},
      {notes, folder / "hard.txt", true},
      {notes, folder / "soft.txt", true},
      {notes, folder / "other.txt", false},
      {notes, folder / "missing.txt", false},
      // Neither exists: the same name in the same folder, however reached.
      {folder / "missing.txt", folder / "sub/../missing.txt", true},
      {folder / "missing.txt", folder / "sub/missing.txt", false},
      {folder / "missing.txt", folder / "gone.txt", false},
      {folder / "nowhere/missing.txt", folder / "nowhere/missing.txt", false},
  };
  // Each pair is checked both ways round, so NameSameFile must give the same answer in either
  // order; names under a folder that does not exist never match, even when spelled alike.
  for (const Case& c : cases) {
    EXPECT_EQ(NameSameFile(c.a, c.b), c.same) << c.a << " and " << c.b;
    EXPECT_EQ(NameSameFile(c.b, c.a), c.same) << c.b << " and " << c.a;
  }
}

TEST(Paths, Folders) {
  TempFolder folder;
  folder.Write("notes.txt", "x");
  EXPECT_TRUE(IsFolder(folder.Path()));
  EXPECT_FALSE(IsFolder(folder / "notes.txt"));
  EXPECT_FALSE(IsFolder(folder / "missing"));
  // Only the folder part has to exist; a regular file in the folder's place counts as no folder.
  EXPECT_TRUE(FolderOfPathExists(folder / "missing.txt"));
  EXPECT_FALSE(FolderOfPathExists(folder / "missing/notes.txt"));
  EXPECT_FALSE(FolderOfPathExists(folder / "notes.txt/inner.txt"));
}

}  // namespace
}  // namespace tessary
