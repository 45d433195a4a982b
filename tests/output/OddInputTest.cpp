// Large and odd inputs: long lines, many lines, and bytes that other tools treat specially.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "output/InterpretedFile.h"

namespace tessary {
namespace {

using testing::TempFolder;

// Drives the writer through WriteInterpretedFile, which takes a RunSettings naming the learner
// folder, the program folder and the annotation file name, plus an output name that Write reads
// back from the program folder.
class OddInputTest : public ::testing::Test {
 protected:
  OddInputTest() {
    settings.LearnerFolder = learner.Path();
    settings.ProgramFolder = program.Path();
    settings.AnnotationFileName = "notes.txt";
    learner.Write("parameters.params", "");
    // A single grammar entry A with weight 1 and violations 2, and an empty trace, so only a line
    // keyed exactly A gets columns.
    GrammarEntry entry;
    entry.Name = "A";
    entry.Weight = 1;
    entry.Viols = "2";
    grammar.push_back(entry);
  }

  std::string Write(const std::string& annotation) {
    program.Write("notes.txt", annotation);
    // The plog is "p" in every run, the last cell of the closing row.
    WriteInterpretedFile(settings, "out.txt", grammar, trace, "p");
    return program.Read("out.txt");
  }

  TempFolder learner, program;
  RunSettings settings;
  GrammarTable grammar;
  TraceTable trace;
  const std::string titles = "\tWght.\tViols.\tDisc. order\tPlog\tChiSquare\tp\tSignificance";
};

// The NUL keeps "A\0\x1a" from matching A, each bare CR ends a line, and a bare LF inside a CR LF
// file stays in its cell.
TEST_F(OddInputTest, OddBytesAndLineEnds) {
  struct Case {
    const char* name;
    std::string annotation;
    std::string output;
  } cases[] = {
      {"NUL and byte 26 pass through", std::string("h\r\nA\0\x1a\r\nA\tz\x1a\r\n", 14),
       "Index\th\t" + titles + "\r\n" + std::string("1\tA\0\x1a\r\n", 7) +
           "2\tA\tz\x1a\t 1 \t2\t 1 \r\n3\tzzzzPlog of entire grammar\tp\r\n"},
      {"no terminators at all", "h\tx",
       "Index\th\tx" + titles + "\r\n1\tzzzzPlog of entire grammar\tp\r\n"},
      {"only CRs", "\r\r\r",
       "Index\t" + titles + "\r\n1\t\r\n2\t\r\n3\tzzzzPlog of entire grammar\tp\r\n"},
      {"LF inside a CR line stays in its cell", "h\r\nA\tline\nbreak\r\n",
       "Index\th\t" + titles +
           "\r\n1\tA\tline\nbreak\t 1 \t2\t 1 \r\n2\tzzzzPlog of entire grammar\tp\r\n"},
      {"LF-only file", "h\nA\n\n",
       "Index\th" + titles +
           "\r\n1\tA\t 1 \t2\t 1 \r\n2\t\r\n3\tzzzzPlog of entire grammar\tp\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Write(c.annotation), c.output) << c.name;
}

TEST_F(OddInputTest, LineOfOneHundredMegabytes) {
  // 100 << 20 is 104,857,600 bytes; the size is asserted before the range compares.
  const std::string cell(100 << 20, 'x');
  const std::string out = Write("h\r\nA\t" + cell + "\r\n");
  const std::string head = "Index\th\t" + titles + "\r\n1\tA\t";
  const std::string tail = "\t 1 \t2\t 1 \r\n2\tzzzzPlog of entire grammar\tp\r\n";
  ASSERT_EQ(out.size(), head.size() + cell.size() + tail.size());
  EXPECT_EQ(out.compare(0, head.size(), head), 0);
  EXPECT_EQ(out.compare(head.size(), cell.size(), cell), 0);
  EXPECT_EQ(out.compare(out.size() - tail.size(), tail.size(), tail), 0);
}

TEST_F(OddInputTest, MillionLines) {
  std::string annotation = "h\tg\r\n";
  std::string expected = "Index\th\tg" + titles + "\r\n";
  for (int i = 1; i <= 1000000; ++i) {
    const bool named = i % 3 == 0;
    annotation += named ? "A\r\n" : "B\tb\r\n";
    expected += std::to_string(i) + (named ? "\tA\t\t 1 \t2\t 1 \r\n" : "\tB\tb\r\n");
  }
  expected += "1000001\tzzzzPlog of entire grammar\tp\r\n";
  // Comparing with == under EXPECT_TRUE keeps a failure from printing both multi-megabyte strings;
  // the plog row is numbered 1000001.
  EXPECT_TRUE(Write(annotation) == expected);
}

}  // namespace
}  // namespace tessary
