#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TempFolder.h"
#include "io/FileError.h"
#include "io/MappedFile.h"

namespace tessary {
namespace {

using testing::TempFolder;

// A file of the folder open for reading.
struct OpenFile {
  explicit OpenFile(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  File fd;  // closed at the end of the test
};

std::string Pages(size_t count) {
  std::string bytes(count * 4096, 'x');
  for (size_t i = 0; i < bytes.size(); i += 97) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

// Reads every byte through the map, as a reader would, and returns them.
std::string ReadThrough(const MappedFile& map) {
  std::string bytes;
  for (size_t i = 0; i < map.Size(); ++i) bytes += map.Data()[i];
  return bytes;
}

void ExpectShrank(const MappedFile& map, bool atEnd, const std::string& path) {
  try {
    atEnd ? map.CheckAtEnd(7) : map.Check(7);
    ADD_FAILURE() << "no failure";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "File shrank while it was read: " + path + ", line 7");
  }
}

TEST(MappedFile, GivesTheFilesBytesAndKeepsThemAfterReleasingPages) {
  TempFolder folder;
  const std::string bytes = Pages(5) + "tail";
  folder.Write("f.txt", bytes);
  OpenFile file(folder / "f.txt");
  MappedFile map(file.fd, folder / "f.txt");
  EXPECT_EQ(ReadThrough(map), bytes);
  map.ReleaseBefore(3 * 4096 + 10);
  EXPECT_EQ(ReadThrough(map), bytes);  // released pages come back from the file
  EXPECT_NO_THROW(map.CheckAtEnd(1));
}

TEST(MappedFile, AnEmptyFileMapsToNothing) {
  TempFolder folder;
  folder.Write("f.txt", "");
  OpenFile file(folder / "f.txt");
  MappedFile map(file.fd, folder / "f.txt");
  EXPECT_EQ(map.Size(), 0u);
  EXPECT_NO_THROW(map.CheckAtEnd(1));
}

// Cut to one page, to part of a page, or to nothing: the bytes past the end
// read as zeros instead of ending the process, and the map reports the loss
// (a page cut short only once the reader reaches the end).
TEST(MappedFile, AFileThatShrinksWhileMappedFailsTheReadInsteadOfCrashing) {
  for (size_t cut : {size_t{4096}, size_t{100}, size_t{0}}) {
    TempFolder folder;
    const std::string bytes = Pages(4);
    folder.Write("f.txt", bytes);
    OpenFile file(folder / "f.txt");
    MappedFile map(file.fd, folder / "f.txt");
    EXPECT_NO_THROW(map.Check(7));
    ASSERT_EQ(truncate((folder / "f.txt").c_str(), static_cast<off_t>(cut)), 0);
    const std::string read = ReadThrough(map);
    EXPECT_EQ(read.substr(0, cut), bytes.substr(0, cut)) << cut;
    EXPECT_EQ(read.substr(cut), std::string(bytes.size() - cut, '\0')) << cut;
    ExpectShrank(map, cut == 100, folder / "f.txt");
  }
}

TEST(MappedFile, AFileCutShortInsideItsLastPageFailsAtTheEnd) {
  TempFolder folder;
  folder.Write("f.txt", Pages(1) + "some more bytes");
  OpenFile file(folder / "f.txt");
  MappedFile map(file.fd, folder / "f.txt");
  ASSERT_EQ(truncate((folder / "f.txt").c_str(), 4100), 0);
  ReadThrough(map);
  EXPECT_NO_THROW(map.Check(7));  // no page was lost, only bytes of the last one
  ExpectShrank(map, true, folder / "f.txt");
}

TEST(MappedFile, AFileReplacedUnderItsNameKeepsItsBytes) {
  TempFolder folder;
  const std::string bytes = Pages(3);
  folder.Write("f.txt", bytes);
  OpenFile file(folder / "f.txt");
  MappedFile map(file.fd, folder / "f.txt");
  folder.Write("new.txt", "short");
  ASSERT_EQ(std::rename((folder / "new.txt").c_str(), (folder / "f.txt").c_str()), 0);
  EXPECT_EQ(ReadThrough(map), bytes);
  EXPECT_NO_THROW(map.CheckAtEnd(1));
}

// A bound on the size: a file up to it is read whole, a larger one refused,
// whether it is mapped or, as a /proc file that tells no size, read whole.
TEST(MappedFile, AFileLargerThanItsBoundIsRefused) {
  TempFolder folder;
  const std::string bytes = Pages(2) + "tail";
  folder.Write("f.txt", bytes);
  const struct {
    std::string path;
    size_t within;  // a bound that the file's bytes keep to
  } files[] = {{folder / "f.txt", bytes.size()}, {"/proc/self/maps", size_t{1} << 20}};
  for (const auto& f : files) {
    OpenFile within(f.path);
    EXPECT_GT(MappedFile(within.fd, f.path, f.within).Size(), 16u) << f.path;
    OpenFile over(f.path);
    try {
      MappedFile map(over.fd, f.path, 16);
      ADD_FAILURE() << "no failure for " << f.path;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "File too large: " + f.path);
    }
  }
  OpenFile one(folder / "f.txt");
  EXPECT_THROW(MappedFile(one.fd, folder / "f.txt", bytes.size() - 1), FileError);
}

}  // namespace
}  // namespace tessary
