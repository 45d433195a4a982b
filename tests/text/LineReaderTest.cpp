/*
 * Tests LineReader on files written into a temporary folder: how it chooses line ends, which
 * terminator it reports, how it fails past the end and on opening, and lines that cross its I/O
 * buffer; it also tests ScanTabs' report of line ends and the widest line. The cases show the
 * rules. A file containing any CR is split on CR or CR LF, and its LFs stay inside lines. A file
 * with no CR is split on LF. A final terminator adds no empty line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "io/BufferSize.h"
#include "io/FileError.h"
#include "io/System.h"
#include "text/LineReader.h"

namespace tessary {
namespace {

using testing::TempFolder;

// Each ReadLine is preceded by an AtEnd check, because reading past the end throws
// InputPastEndOfFile.
std::vector<std::string> ReadAll(const std::string& path) {
  LineReader reader(path);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  return lines;
}

// "CR CR LF" gives three lines: the first CR ends "a", and the CR LF then ends an empty line. In
// the NUL case the literal is split so that the \x1a escape does not absorb the following 'b', and
// the lengths 7 and 4 are given explicitly because the bytes contain a NUL.
TEST(LineReader, SplitsLinesByTheFilesOwnLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"only CR LF", "\r\n", {""}},
      {"CR LF lines", "a\r\nb\r\n", {"a", "b"}},
      {"last line unterminated", "a\r\nb", {"a", "b"}},
      {"lone CR ends a line", "a\rb\r", {"a", "b"}},
      {"LF inside a CR file stays in the line", "a\nb\r\nc", {"a\nb", "c"}},
      {"LF file", "a\nb\n", {"a", "b"}},
      {"LF file unterminated", "a\n\nb", {"a", "", "b"}},
      {"only CRs", "\r\r\r", {"", "", ""}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"NUL and byte 26 are ordinary",
       std::string("a\0\x1a"
                   "b\r\n\x1a",
                   7),
       {std::string("a\0\x1a"
                    "b",
                    4),
        "\x1a"}},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    folder.Write("f.txt", c.bytes);
    EXPECT_EQ(ReadAll(folder / "f.txt"), c.lines) << c.name;
  }
}

// The reader reports CrLf and then Cr for the first two lines, and None for the last line because
// the file ends without a terminator.
TEST(LineReader, ReportsTheTerminatorItConsumed) {
  TempFolder folder;
  folder.Write("f.txt", "a\r\nb\rc");
  LineReader reader(folder / "f.txt");
  reader.ReadLine();
  EXPECT_EQ(reader.LastTerminator(), Terminator::CrLf);
  reader.ReadLine();
  EXPECT_EQ(reader.LastTerminator(), Terminator::Cr);
  reader.ReadLine();
  EXPECT_EQ(reader.LastTerminator(), Terminator::None);
}

TEST(LineReader, ReadingPastTheEndFails) {
  TempFolder folder;
  folder.Write("f.txt", "only\r\n");
  LineReader reader(folder / "f.txt");
  reader.ReadLine();
  EXPECT_TRUE(reader.AtEnd());
  try {
    reader.ReadLine();
    FAIL() << "no failure";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::InputPastEndOfFile);
    // The message is the fixed prefix followed by the path exactly as it was passed in.
    EXPECT_EQ(std::string(e.what()), "Input past end of file: " + (folder / "f.txt"));
  }
}

// Lines and terminators that straddle the reader's internal buffer: CR at the
// end of one chunk with its LF in the next, a CR alone at a chunk's end, and
// lines longer than a chunk.
TEST(LineReader, LinesCrossingBufferBoundariesReadWhole) {
  constexpr size_t chunk = kIoBufferSize;
  for (const char* terminator : {"\r\n", "\n"}) {
    std::vector<std::string> lines;
    std::string bytes;
    const size_t sizes[] = {chunk - 1, 5, chunk - 7, 3 * chunk, 0, 2 * chunk - 2, 1, 10};
    for (size_t i = 0; i < std::size(sizes); ++i) {
      std::string line(sizes[i], static_cast<char>('a' + i));
      lines.push_back(line);
      bytes += line;
      bytes += (i == 4 && std::string(terminator) == "\r\n") ? "\r" : terminator;
    }
    TempFolder folder;
    folder.Write("big.txt", bytes);
    EXPECT_EQ(ReadAll(folder / "big.txt"), lines)
        << (std::string(terminator) == "\n" ? "LF" : "CR LF");
  }
}

// One CR near the end turns the whole file into a CR file: the first line is size-10 bytes and
// keeps the early LF, and the second line is the last 9 bytes.
TEST(LineReader, ACrAnywhereInALargeFileMakesItACrFile) {
  // An LF in the first chunk, the only CR in the third.
  const size_t size = 3 * kIoBufferSize;
  std::string bytes(size, 'x');
  bytes[kIoBufferSize / 2] = '\n';
  bytes[size - 10] = '\r';
  TempFolder folder;
  folder.Write("f.txt", bytes);
  std::vector<std::string> lines = ReadAll(folder / "f.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), size - 10);
  EXPECT_EQ(lines[0][kIoBufferSize / 2], '\n');
}

// Opening a folder, whether or not the path ends in '/', fails as PathFileAccessError; a missing
// parent folder fails as PathNotFound rather than FileNotFound.
TEST(LineReader, OpenFailuresNameTheirKind) {
  TempFolder folder;
  folder.MakeFolder("sub");
  struct Case {
    std::string path;
    ErrorKind kind;
    std::string message;
  } cases[] = {
      {folder / "missing.txt", ErrorKind::FileNotFound, "File not found: "},
      {folder / "nofolder/missing.txt", ErrorKind::PathNotFound, "Path not found: "},
      {folder / "sub", ErrorKind::PathFileAccessError, "Path/File access error: "},
      {folder.Path() + "/", ErrorKind::PathFileAccessError, "Path/File access error: "},
  };
  for (const Case& c : cases) {
    try {
      LineReader reader(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), c.kind) << c.path;
      EXPECT_EQ(std::string(e.what()), c.message + c.path);
    }
  }
}

// Ends is CrOrCrLf if the file contains any CR and Lf otherwise, including for an empty file.
// maxTabs counts the TABs on the widest line, so in a CR file "a\t\nb\t\r" is one line with 2
// TABs.
TEST(TabScan, FindsTheWidestLineByTheFilesLineEnds) {
  struct Case {
    std::string bytes;
    LineEnds ends;
    int32_t maxTabs;
  } cases[] = {
      {"", LineEnds::Lf, 0},
      {"a\tb\r\n\t\t\t\r\nc", LineEnds::CrOrCrLf, 3},
      {"a\tb\n\t\t\n", LineEnds::Lf, 2},
      {"a\t\nb\t\r", LineEnds::CrOrCrLf, 2},  // the LF is inside the line
      {"\t\t", LineEnds::Lf, 2},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    folder.Write("f.txt", c.bytes);
    const File file = CurrentSystem().OpenForReading(folder / "f.txt");
    const TabScan scan = ScanTabs(file, folder / "f.txt");
    EXPECT_EQ(scan.ends, c.ends) << c.bytes;
    EXPECT_EQ(scan.maxTabs, c.maxTabs) << c.bytes;
  }
}

}  // namespace
}  // namespace tessary
