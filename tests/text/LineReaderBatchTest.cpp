#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "io/BufferSize.h"
#include "io/FileError.h"
#include "text/LineReader.h"

namespace tessary {
namespace {

using testing::TempFolder;

// What a line read tells: its text, its TABs and where the first is, and the
// line number once it is read.
struct ReadLineFacts {
  std::string text;
  int64_t tabs;
  size_t firstTab;
  long number;
  bool operator==(const ReadLineFacts& o) const {
    return text == o.text && tabs == o.tabs && firstTab == o.firstTab && number == o.number;
  }
};

std::ostream& operator<<(std::ostream& out, const ReadLineFacts& line) {
  return out << line.number << ": '" << line.text << "' " << line.tabs << " TABs";
}

// The lines one by one, with the terminator after the last.
std::vector<ReadLineFacts> ReadOneByOne(const std::string& path, Terminator* last) {
  LineReader reader(path);
  std::vector<ReadLineFacts> lines;
  while (!reader.AtEnd()) {
    const std::string_view line = reader.ReadLine();
    lines.push_back(
        {std::string(line), reader.LastTabs(), reader.LastFirstTab(), reader.LineNumber()});
    *last = reader.LastTerminator();
  }
  return lines;
}

// The same lines, the first `single` of them one by one and the rest in
// batches; the line number is the reader's after each batch.
std::vector<ReadLineFacts> ReadInBatches(const std::string& path, size_t single, Terminator* last) {
  LineReader reader(path);
  std::vector<ReadLineFacts> lines;
  for (; single > 0 && !reader.AtEnd(); --single) {
    const std::string_view line = reader.ReadLine();
    lines.push_back(
        {std::string(line), reader.LastTabs(), reader.LastFirstTab(), reader.LineNumber()});
    *last = reader.LastTerminator();
  }
  while (!reader.AtEnd()) {
    const LineBatch batch = reader.ReadBatch();
    EXPECT_GT(batch.count, 0u);
    const long first = reader.LineNumber() - static_cast<long>(batch.count) + 1;
    const char* start = batch.start;
    for (size_t i = 0; i < batch.count; ++i) {
      if (i > 0) start = batch.After(batch.lines[i - 1]);
      const LineSpan& span = batch.lines[i];
      lines.push_back(
          {std::string(start, span.end), span.tabs,
           span.firstTab ? static_cast<size_t>(span.firstTab - start) : std::string_view::npos,
           first + static_cast<long>(i)});
    }
    *last = reader.LastTerminator();
  }
  return lines;
}

// Files of every kind of line end, with and without a last terminator, a
// byte-order mark, lines longer than the buffer and TABs anywhere: read in
// batches, after none, one or a few lines read one by one, they give the
// lines, TABs, line numbers and last terminator that reading one by one gives.
TEST(LineReader, ReadsTheSameLinesInBatchesAsOneByOne) {
  std::mt19937 random(7);
  std::string mixed;
  for (size_t length = 0; length < 300; ++length) {
    std::string line(length % 150, 'x');
    for (char& c : line) c = "x\t \n"[random() % 4];
    mixed += line + (length % 3 == 0 ? "\r" : "\r\n");
  }
  std::string lf;
  for (size_t length = 0; length < 300; ++length)
    lf += std::string(length, "ab\t"[length % 3]) + "\n";
  const std::string files[] = {
      "",
      "\r\n",
      "a\r\nb\r\n",
      "a\r\nb",
      "a\rb\r",
      "a\nb\r\nc",
      "a\n\nb",
      "\r\r\r",
      "a\r\r\nb",
      "\xEF\xBB\xBF"
      "h\t\n\t x\t\n",
      mixed,
      mixed + "last\tline",
      lf,
      lf + "last\tline",
      std::string(3 * kIoBufferSize, '\t') + "\r\n" + "a\tb\r\n\n",
  };
  TempFolder folder;
  for (const std::string& bytes : files) {
    folder.Write("f.txt", bytes);
    Terminator want = Terminator::None;
    const std::vector<ReadLineFacts> lines = ReadOneByOne(folder / "f.txt", &want);
    for (const size_t single : {size_t{0}, size_t{1}, size_t{3}}) {
      Terminator got = Terminator::None;
      EXPECT_EQ(ReadInBatches(folder / "f.txt", single, &got), lines)
          << bytes.size() << " bytes, " << single << " one by one";
      EXPECT_EQ(got, want) << bytes.size() << " bytes, " << single << " one by one";
    }
  }
}

TEST(LineReader, ReadingABatchPastTheEndFails) {
  TempFolder folder;
  folder.Write("f.txt", "only\r\n");
  LineReader reader(folder / "f.txt");
  EXPECT_EQ(reader.ReadBatch().count, 1u);
  EXPECT_TRUE(reader.AtEnd());
  try {
    reader.ReadBatch();
    FAIL() << "no failure";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::InputPastEndOfFile);
  }
}

}  // namespace
}  // namespace tessary
