// A name holding a NUL byte at the system's seam: refused by every call
// that takes a path or a name, so that no call reaches the file that the
// bytes before the NUL name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "io/FileError.h"
#include "io/System.h"

namespace tessary {
namespace {

using testing::TempFolder;

// One NUL byte, set between a real name and "x": a call that passed the name on as a C string
// would stop at the NUL and reach "kept", "dir", "link" or "new", so each case has a real target
// behind its cut.
const std::string kNul(1, '\0');

// Every name here is refused, whether it takes a full path or a name within the folder handle;
// "folder" and "kept" are opened first with clean names, so any refusal can only come from the
// NUL.
TEST(NulName, EveryCallThatTakesANameRefusesItAndTouchesNothing) {
  TempFolder temp;
  temp.Write("kept", "kept bytes");
  temp.MakeFolder("dir");
  // A relative link to "kept", so that StatusOfPath without following and ReadLink each have a
  // real link behind the cut name.
  ASSERT_EQ(symlink("kept", (temp / "link").c_str()), 0);
  const std::string P = temp.Path();
  System& system = CurrentSystem();
  File folder, kept, opened;
  ASSERT_EQ(system.Open(P, Opening::Folder, &folder), 0);
  ASSERT_EQ(system.Open(temp / "kept", Opening::Reading, &kept), 0);
  FileInfo info;
  std::string target;
  // Filled by ReadAccessAcl, which is asked here with a null buffer of size zero.
  size_t length = 0;
  // Each name is cut, at its NUL, to one that exists or that a call would make.
  const struct {
    const char* call;
    // Returns the call's error number, which must be EINVAL for each case.
    std::function<int()> attempt;
  } cases[] = {
      {"Open for reading",
       [&] { return system.Open(P + "/kept" + kNul + "x", Opening::Reading, &opened); }},
      {"Open a folder",
       [&] { return system.Open(P + "/dir" + kNul + "x", Opening::Folder, &opened); }},
      {"Open for writing",
       [&] { return system.Open(P + "/kept" + kNul + "x", Opening::Writing, &opened); }},
      {"OpenAt", [&] { return system.OpenAt(folder, "kept" + kNul + "x", &opened); }},
      {"Create", [&] { return system.Create(folder, "new" + kNul + "x", 0600, &opened); }},
      {"StatusOfPath", [&] { return system.StatusOfPath(P + "/kept" + kNul + "x", true, &info); }},
      {"StatusOfPath of a link",
       [&] { return system.StatusOfPath(P + "/link" + kNul + "x", false, &info); }},
      {"StatusAt", [&] { return system.StatusAt(folder, "kept" + kNul + "x", &info); }},
      {"ReadLink", [&] { return system.ReadLink(P + "/link" + kNul + "x", &target); }},
      {"CheckAccess", [&] { return system.CheckAccess(P + "/kept" + kNul + "x", Access::Write); }},
      {"MayWriteAt", [&] { return system.MayWriteAt(folder, "kept" + kNul + "x"); }},
      {"ReadAccessAcl",
       [&] { return system.ReadAccessAcl(P + "/kept" + kNul + "x", nullptr, 0, &length); }},
      {"Link", [&] { return system.Link(kept, folder, "new" + kNul + "x"); }},
      {"Rename from", [&] { return system.Rename(folder, "kept" + kNul + "x", "moved"); }},
      {"Rename to", [&] { return system.Rename(folder, "kept", "new" + kNul + "x"); }},
      {"Remove", [&] { return system.Remove(folder, "kept" + kNul + "x"); }},
      {"MakeFolder", [&] { return system.MakeFolder(P + "/new" + kNul + "x", 0700); }},
      {"RemoveFolder", [&] { return system.RemoveFolder(P + "/dir" + kNul + "x"); }},
  };
  // After each attempt, nothing must have changed: no new, moved or removed entry in the listing,
  // and "kept" still holds its bytes, so "Open for writing" must not have truncated it.
  for (const auto& c : cases) {
    EXPECT_EQ(c.attempt(), EINVAL) << c.call;
    // "opened" is shared by every case and never reset, so a handle left open by one case also
    // fails each case after it.
    EXPECT_FALSE(opened.IsOpen()) << c.call;
    EXPECT_EQ(temp.Listing(), "dir kept link") << c.call;
    EXPECT_EQ(temp.Read("kept"), "kept bytes") << c.call;
  }
}

TEST(NulName, FailureNamesThePathWithItsNulShown) {
  TempFolder temp;
  temp.Write("kept", "kept bytes");
  try {
    CurrentSystem().OpenForReading(temp / ("kept" + kNul + "x"));
    ADD_FAILURE() << "opened";
  } catch (const FileError& failure) {
    // The message shows the NUL as "<NUL>", while Path() keeps the raw byte.
    EXPECT_EQ(std::string(failure.what()), "Name holds a NUL byte: " + temp.Path() + "/kept<NUL>x");
    EXPECT_EQ(failure.Path(), temp / ("kept" + kNul + "x"));
  }
  // Any other EINVAL keeps the system's own words.
  EXPECT_EQ(std::string(ErrorFromErrno(EINVAL, temp / "kept").what()),
            "Invalid argument: " + (temp / "kept"));
}

}  // namespace
}  // namespace tessary
