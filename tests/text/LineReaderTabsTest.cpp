#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>

#include "TempFolder.h"
#include "io/FileError.h"
#include "text/LineReader.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

using testing::TempFolder;

// The TABs the reader counts while it reads a line are those NumberOfTabs
// and the first-field cut find in the line it gives: on lines that end at
// every offset around the vector blocks, in files whose line ends it judges
// itself, and on lines longer than any buffer.
TEST(LineReader, CountsEachLinesTabsAsItReadsIt) {
  std::mt19937 random(3);
  std::string bytes;
  for (size_t length = 0; length < 140; ++length) {
    std::string line(length, 'x');
    for (char& c : line) c = "x\t \n"[random() % 4];
    bytes += line + "\r\n";
  }
  bytes += std::string(3 << 18, '\t') + "\r" + "a\tb";
  TempFolder folder;
  const struct {
    std::string bytes;
    long lines;
  } files[] = {
      {bytes, 142},
      {"\xEF\xBB\xBF"
       "h\t\n\t x\t\n",
       2},
      {"x\r\n\ta\n\tb", 2},  // the last line keeps its LF
  };
  for (const auto& file : files) {
    folder.Write("f.txt", file.bytes);
    LineReader reader(folder / "f.txt");
    while (!reader.AtEnd()) {
      const std::string_view line = reader.ReadLine();
      EXPECT_EQ(reader.LastTabs(), NumberOfTabs(line)) << reader.LineNumber();
      EXPECT_EQ(reader.LastFirstTab(), line.find('\t')) << reader.LineNumber();
    }
    EXPECT_EQ(reader.LineNumber(), file.lines);
  }
}

// A file cut short while it is read fails the read with a message by the
// time the reader reports its end, at a page boundary or inside a page,
// whether it is read a line or a batch at a time; it never ends the process.
TEST(LineReader, AFileThatShrinksWhileReadFails) {
  TempFolder folder;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\tcolumn\r\n";
  const std::function<void(LineReader&)> reads[] = {[](LineReader& r) { r.ReadLine(); },
                                                    [](LineReader& r) { r.ReadBatch(); }};
  for (const auto& read : reads) {
    for (off_t cut : {off_t{0}, off_t{5000}, static_cast<off_t>(bytes.size() - 3)}) {
      folder.Write("f.txt", bytes);
      LineReader reader(folder / "f.txt");
      read(reader);
      ASSERT_EQ(truncate((folder / "f.txt").c_str(), cut), 0);
      try {
        while (!reader.AtEnd()) read(reader);
        ADD_FAILURE() << "no failure at " << cut;
      } catch (const FileError& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("File shrank while it was read: " + (folder / "f.txt"), 0),
            0u)
            << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace tessary
