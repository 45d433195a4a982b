/*
 * Checks the interpreted file, which turns an annotation table into rows. Each annotation line
 * gets a running index and is padded with TABs to the widest line. When its trimmed first field
 * names table entries, it also gets the weight, violations and position of the first grammar entry
 * of that name, plus every trace group of that name. Parameter lines and the grammar's plog close
 * the file. The fixture writes the annotation and an empty parameters file into two temporary
 * folders, runs WriteInterpretedFileAs with the shared choices, tables and plog, and reads the CR
 * LF output back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "Entries.h"
#include "TempFolder.h"
#include "io/FileError.h"
#include "output/InterpretedFile.h"
#include "output/InterpretedFileWays.h"

namespace tessary {
namespace {

using testing::TempFolder;

// Joins lines, each ending in CR LF, as the interpreted file writes them.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string joined;
  // Every line, the last included, gets CR LF, so Lines({"a"}) is "a\r\n".
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

using testing::Grammar;
using testing::Trace;

class InterpretedFileTest : public ::testing::Test {
 protected:
  InterpretedFileTest() {
    job.AnnotationPath = program / "notes.txt";
    job.ParametersPath = learner / "parameters.params";
    job.OutputPath = program / "out.txt";
    // An empty parameters file gives no zzzControlFile rows, which is what the tests that set no
    // parameters expect.
    learner.Write("parameters.params", "");
  }

  // A FileError from the writer propagates to the test, so only runs expected to succeed go
  // through here.
  std::string Write(const std::string& annotation) {
    program.Write("notes.txt", annotation);
    WriteInterpretedFileAs(choices, job, grammar, trace, plog);
    return program.Read("out.txt");
  }

  // The message of the failure that writing gives.
  std::string Failure() {
    try {
      WriteInterpretedFileAs(choices, job, grammar, trace, plog);
    } catch (const FileError& e) {
      return e.what();
    }
    // A successful run gives this text, so a test can assert success with the same string
    // comparison it uses for failures.
    return "no failure";
  }

  TempFolder learner, program;
  InterpretedFileJob job;
  WriterChoices choices;
  GrammarTable grammar;
  TraceTable trace;
  // Written as the last cell of the closing zzzzPlog row; tests that check that row override it.
  std::string plog = "-1";
  // Follows the annotation heading and its padding; its leading TAB is the one that separates
  // them, so a heading as wide as the widest line is followed directly by it.
  const std::string heading = "\tWght.\tViols.\tDisc. order\tPlog\tChiSquare\tp\tSignificance";
};

// Name\tGloss has one TAB and the Onset line two, so the heading and the *CC row get one TAB of
// padding, while Onset, in neither table, stays as written. Each parameter line becomes a
// zzzControlFile row with a space before its text, numbered on from the annotation rows, and the
// plog row ends the file.
TEST_F(InterpretedFileTest, WorkedExample) {
  grammar = Grammar({{"*CC", 2.5f, "14"}});
  trace = Trace({{"*CC", "-10.5", "3.2", ".07", "ns"}});
  plog = "-123.5";
  learner.Write("parameters.params", "a=1\r\nb=2\r\n");
  std::string out = Write("Name\tGloss\r\n*CC\tno clusters\r\nOnset\tneeds onset\tstrong\r\n");
  EXPECT_EQ(out, Lines({"Index\tName\tGloss\t" + heading,
                        "1\t*CC\tno clusters\t\t 2.5 \t14\t 1 \t-10.5\t3.2\t.07\tns",
                        "2\tOnset\tneeds onset\tstrong", "3\tzzzControlFile\t a=1",
                        "4\tzzzControlFile\t b=2", "5\tzzzzPlog of entire grammar\t-123.5"}));
  // Writing marks the grammar entry that an annotation line matched.
  EXPECT_TRUE(grammar[0].Annotated);
}

// With only a heading there is no padding, and the parameter row is numbered 1; the parameter line
// keeps its inner and outer spaces and loses only its LF.
TEST_F(InterpretedFileTest, HeadingOnlyNumbersParametersFromOne) {
  learner.Write("parameters.params", " p = 1 \n");
  EXPECT_EQ(Write("Name"), Lines({"Index\tName" + heading, "1\tzzzControlFile\t  p = 1 ",
                                  "2\tzzzzPlog of entire grammar\t-1"}));
}

// The width is the most TABs on any line, here three from the heading with its trailing TAB. A
// gets three TABs of padding and B, with two, gets one, each before the TAB that opens the grammar
// columns.
TEST_F(InterpretedFileTest, ColumnsAlignUnderTheHeadingsHoweverWideEachLine) {
  grammar = Grammar({{"A", 1, "1"}, {"B", 2, "2"}});
  std::string out = Write("h1\th2\th3\t\r\nA\r\nB\tx\tz\r\n");
  EXPECT_EQ(out, Lines({"Index\th1\th2\th3\t" + heading, "1\tA\t\t\t\t 1 \t1\t 1 ",
                        "2\tB\tx\tz\t\t 2 \t2\t 2 ", "3\tzzzzPlog of entire grammar\t-1"}));
}

// The data line has two TABs and the heading none, so the heading gets two; -1 has no leading
// space because the sign takes its place.
TEST_F(InterpretedFileTest, NarrowHeadingIsPaddedAndWidestLineGetsOneTab) {
  grammar = Grammar({{"A", -1, "v"}});
  EXPECT_EQ(Write("h\nA\ta\tb\n"), Lines({"Index\th\t\t" + heading, "1\tA\ta\tb\t-1 \tv\t 1 ",
                                          "2\tzzzzPlog of entire grammar\t-1"}));
}

// The whole line loses its outer spaces, giving "Onset \tx", which is written as it is; the key
// loses its trailing space again before lookup, so it matches Onset.
TEST_F(InterpretedFileTest, LinesAreTrimmedAndKeysTrimmedAgain) {
  grammar = Grammar({{"Onset", 0.5f, "3"}});
  std::string out = Write("h\tg\r\n  Onset \tx  \r\n");
  EXPECT_EQ(out, Lines({"Index\th\tg" + heading, "1\tOnset \tx\t 0.5 \t3\t 1 ",
                        "2\tzzzzPlog of entire grammar\t-1"}));
}

// A line of spaces trims to the empty key, which matches the entry with the empty name in both
// tables.
TEST_F(InterpretedFileTest, BlankLineMatchesEmptyNames) {
  grammar = Grammar({{"", 1, "0"}});
  trace = Trace({{"", "a", "b", "c", "d"}});
  EXPECT_EQ(Write("h\r\n   \r\n"), Lines({"Index\th" + heading, "1\t\t 1 \t0\t 1 \ta\tb\tc\td",
                                          "2\tzzzzPlog of entire grammar\t-1"}));
  EXPECT_TRUE(grammar[0].Annotated);
}

// Only the first grammar entry named A supplies the columns and is marked, while both trace groups
// for A follow in table order. Lookup is case-sensitive, so a stays unmarked, and a repeated
// annotation line repeats the same row.
TEST_F(InterpretedFileTest, DuplicatesRepeatedLinesAndExactNames) {
  grammar = Grammar({{"A", 1, "1"}, {"A", 9, "9"}, {"a", 3, "3"}});
  trace = Trace({{"A", "p", "q", "r", "s"}, {"A", "t", "u", "v", "w"}});
  std::string out = Write("h\r\nA\r\nA\r\n");
  const std::string row = "\t 1 \t1\t 1 \tp\tq\tr\ts\tt\tu\tv\tw";
  EXPECT_EQ(out, Lines({"Index\th" + heading, "1\tA" + row, "2\tA" + row,
                        "3\tzzzzPlog of entire grammar\t-1"}));
  EXPECT_TRUE(grammar[0].Annotated);
  EXPECT_FALSE(grammar[1].Annotated);
  EXPECT_FALSE(grammar[2].Annotated);
}

// A trace-only match gets three empty grammar cells after "Coda\tx" is padded to the heading's two
// TABs, so its values stay under Plog, ChiSquare, p and Significance; an unmatched line such as x
// gets no padding.
TEST_F(InterpretedFileTest, TraceOnlyRowsStandUnderTheirHeadings) {
  trace = Trace({{"Coda", "a", "b", "c", "d"}});
  std::string out = Write("h\th\th\r\n1\r\n2\r\n3\r\n4\r\n5\r\nx\r\nCoda\tx\r\n");
  EXPECT_NE(out.find("\r\n7\tCoda\tx\t\t\t\t\ta\tb\tc\td\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\r\n6\tx\r\n"), std::string::npos) << out;
}

// Random annotation lines over names of every kind (in the grammar, only
// traced, both, neither; short and longer than a 32-byte move), with spaces
// around keys, from no TAB to more than a padding's 32, fields of up to 80
// bytes and more lines than a batch, in each kind of line end: every way of
// writing the rows gives the plain way's bytes and marks.
TEST_F(InterpretedFileTest, EveryWayOfWritingRowsGivesThePlainWaysBytes) {
  // Names in the grammar only (Onset, names[2], the empty name), in both tables (*CC, names[6]),
  // in the trace only (Coda) and in neither (x, ghost); names[2] and names[6] are longer than 32
  // bytes.
  const std::vector<std::string> names = {"*CC",
                                          "Onset",
                                          "*[+syllabic][-son][+cont,-strident]#",
                                          "",
                                          "x",
                                          "Coda",
                                          "*#[-nasal,+voice][+son][+son][+son][+son][+son][+son]",
                                          "ghost"};
  grammar = Grammar({{"*CC", 2.5f, "14"},
                     {"Onset", -0.125f, "0"},
                     {names[2], 1e-7f, "3"},
                     {"", 7, "1"},
                     {names[6], 123456.7f, "22"}});
  trace = Trace({{"*CC", "-10.5", "3.2", ".07", "ns"},
                 {"Coda", "-1", "0.5", "0.48", "ns"},
                 {names[6], "-2", "1", "0.3", "*"},
                 {"*CC", "-0.5", "0.2", "0.6", "ns"}});
  // The fixed seed gives the same annotation on every run, so a mismatch can be reproduced.
  std::mt19937 random(7);
  auto below = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
  const std::vector<std::string> ways = AnnotationRowWays();
  // Way 0 must be the plain way, the reference that every other way is compared with.
  ASSERT_EQ(ways.front(), "plain");
  for (const std::string& end : ends) {
    std::string annotation = "Name\tGloss\tNote" + end;
    for (int line = 0; line < 700; ++line) {
      annotation +=
          std::string(below(3), ' ') + names[below(names.size())] + std::string(below(2), ' ');
      // About one line in eight gets 33 to 40 fields, more TABs than a 32-byte padding; the rest
      // get 0 to 3. Each field is 33 to 80 bytes one time in six, and otherwise 0 to 5.
      const size_t fields = below(8) == 0 ? 33 + below(8) : below(4);
      for (size_t f = 0; f < fields; ++f) {
        annotation += '\t' + std::string(below(6) == 0 ? 33 + below(48) : below(6),
                                         static_cast<char>('a' + f % 26));
      }
      annotation += end;
    }
    program.Write("notes.txt", annotation);
    std::vector<std::string> outputs;
    std::vector<std::vector<bool>> marks;
    for (size_t way = 0; way < ways.size(); ++way) {
      // Marks are cleared before each way, so the marks compared are those that way set.
      for (size_t i = 0; i < grammar.size(); ++i) grammar[i].Annotated = false;
      choices.RowWay = static_cast<int>(way);
      WriteInterpretedFileAs(choices, job, grammar, trace, plog);
      outputs.push_back(program.Read("out.txt"));
      marks.emplace_back();
      for (size_t i = 0; i < grammar.size(); ++i) marks.back().push_back(grammar[i].Annotated);
    }
    // Anchors the reference itself: the *CC row carries its weight, violations, position and both
    // trace groups in table order.
    EXPECT_NE(outputs[0].find("\t 2.5 \t14\t 1 \t-10.5\t3.2\t.07\tns\t-0.5\t0.2\t0.6\tns\r\n"),
              std::string::npos);
    for (size_t way = 1; way < ways.size(); ++way) {
      EXPECT_EQ(outputs[way], outputs[0]) << ways[way];
      EXPECT_EQ(marks[way], marks[0]) << ways[way];
    }
  }
}

// Only the weight's decimal point changes; the position is an integer and keeps its form.
TEST_F(InterpretedFileTest, WeightsUseTheGivenDecimalSeparator) {
  grammar = Grammar({{"A", 2.5f, "1"}});
  job.DecimalSeparator = ",";
  EXPECT_NE(Write("h\r\nA\r\n").find("\t 2,5 \t1\t 1 "), std::string::npos);
}

// The cases run in order on the same folders, so each keeps what the one before arranged: no
// annotation file, then an empty one, then one with content and no parameters file. The listing
// holds only files the cases made, so no temporary output is left, and out.txt keeps its earlier
// text.
TEST_F(InterpretedFileTest, FailuresLeaveTheEarlierOutputAndNoTemporaryFile) {
  program.Write("out.txt", "earlier result");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message;
  } cases[] = {
      {"missing annotation", [&] {}, "File not found: " + (program / "notes.txt")},
      {"empty annotation", [&] { program.Write("notes.txt", ""); },
       "Input past end of file: " + (program / "notes.txt")},
      {"missing parameters",
       [&] {
         program.Write("notes.txt", "h\r\nA\r\n");
         std::filesystem::remove(learner / "parameters.params");
       },
       "File not found: " + (learner / "parameters.params")},
  };
  for (const Case& c : cases) {
    c.arrange();
    EXPECT_EQ(Failure(), c.message) << c.name;
    EXPECT_EQ(program.Read("out.txt"), "earlier result") << c.name;
    EXPECT_EQ(program.Listing(),
              c.name == std::string("missing annotation") ? "out.txt" : "notes.txt out.txt")
        << c.name;
  }
}

// A folder standing at the output path and a path under a missing folder fail with different
// messages, each naming the path.
TEST_F(InterpretedFileTest, OutputThatCannotBeCreatedFails) {
  program.Write("notes.txt", "h\r\n");
  program.MakeFolder("out.txt");
  EXPECT_EQ(Failure(), "Path/File access error: " + (program / "out.txt"));
  job.OutputPath = program / "missing/out.txt";
  EXPECT_EQ(Failure(), "Path not found: " + (program / "missing/out.txt"));
}

// Large and odd inputs: bytes that other tools treat specially, long lines, many lines.
TEST_F(InterpretedFileTest, OddBytesAndLineEnds) {
  // With one grammar entry A and an empty trace, only a line whose key is exactly A gets columns.
  grammar = Grammar({{"A", 1, "2"}});
  plog = "p";
  struct Case {
    const char* name;
    std::string annotation;
    std::string output;
  } cases[] = {
      {"NUL and byte 26 pass through", std::string("h\r\nA\0\x1a\r\nA\tz\x1a\r\n", 14),
       "Index\th\t" + heading + "\r\n" + std::string("1\tA\0\x1a\r\n", 7) +
           "2\tA\tz\x1a\t 1 \t2\t 1 \r\n3\tzzzzPlog of entire grammar\tp\r\n"},
      {"no terminators at all", "h\tx",
       "Index\th\tx" + heading + "\r\n1\tzzzzPlog of entire grammar\tp\r\n"},
      {"only CRs", "\r\r\r",
       "Index\t" + heading + "\r\n1\t\r\n2\t\r\n3\tzzzzPlog of entire grammar\tp\r\n"},
      {"LF inside a CR line stays in its cell", "h\r\nA\tline\nbreak\r\n",
       "Index\th\t" + heading +
           "\r\n1\tA\tline\nbreak\t 1 \t2\t 1 \r\n2\tzzzzPlog of entire grammar\tp\r\n"},
      {"LF-only file", "h\nA\n\n",
       "Index\th" + heading +
           "\r\n1\tA\t 1 \t2\t 1 \r\n2\t\r\n3\tzzzzPlog of entire grammar\tp\r\n"},
  };
  // NUL and byte 26 stay in their cells, and the NUL keeps "A\0\x1a" from matching A. A file
  // without line ends has only its heading row. Each bare CR ends a line, so three give a heading
  // and two empty rows. A bare LF inside a CR LF file stays in its cell.
  for (const Case& c : cases) EXPECT_EQ(Write(c.annotation), c.output) << c.name;
}

// Windows editors save UTF-8 with a byte-order mark. It belongs at the front
// of the output, where a spreadsheet takes it as the encoding, never in a cell.
TEST_F(InterpretedFileTest, ByteOrderMarkLeadsTheOutput) {
  grammar = Grammar({{"A", 1, "2"}});
  trace = Trace({{"A", "p", "c", "q", "s"}});
  // The parameters file's own mark is dropped, so a plain run's output contains no mark.
  learner.Write("parameters.params",
                "\xEF\xBB\xBF"
                "a=1\r\n");
  const std::string mark = "\xEF\xBB\xBF";
  // Each annotation runs without and then with a leading mark, and the mark must come out only in
  // front. The last heading starts with a TAB, so its empty first cell must not take the mark.
  for (const std::string annotation : {"h\tg\r\nA\tx\r\n", "A\r\n", "h\nA\n", "\tA\r\nA\r\n"}) {
    const std::string plain = Write(annotation);
    EXPECT_EQ(plain.find(mark), std::string::npos) << annotation;
    EXPECT_EQ(Write(mark + annotation), mark + plain) << annotation;
  }
  // A file holding only the mark counts as empty and fails like one.
  program.Write("notes.txt", mark);
  EXPECT_EQ(Failure(), "Input past end of file: " + (program / "notes.txt"));
}

// 100 << 20 is 104,857,600 bytes. The size is asserted first so the compare ranges stay inside
// out, and head, cell and tail are compared apart so a failure prints no whole output.
TEST_F(InterpretedFileTest, LineOfOneHundredMegabytes) {
  grammar = Grammar({{"A", 1, "2"}});
  plog = "p";
  const std::string cell(100 << 20, 'x');
  const std::string out = Write("h\r\nA\t" + cell + "\r\n");
  const std::string head = "Index\th\t" + heading + "\r\n1\tA\t";
  const std::string tail = "\t 1 \t2\t 1 \r\n2\tzzzzPlog of entire grammar\tp\r\n";
  ASSERT_EQ(out.size(), head.size() + cell.size() + tail.size());
  EXPECT_EQ(out.compare(0, head.size(), head), 0);
  EXPECT_EQ(out.compare(head.size(), cell.size(), cell), 0);
  EXPECT_EQ(out.compare(out.size() - tail.size(), tail.size(), tail), 0);
}

// Every third line is A, which matches and is padded to the heading's one TAB; the others are B
// with a field and match nothing. Comparing with == under EXPECT_TRUE keeps a failure from
// printing both strings of many megabytes.
TEST_F(InterpretedFileTest, MillionLines) {
  grammar = Grammar({{"A", 1, "2"}});
  plog = "p";
  std::string annotation = "h\tg\r\n";
  std::string expected = "Index\th\tg" + heading + "\r\n";
  for (int i = 1; i <= 1000000; ++i) {
    const bool named = i % 3 == 0;
    annotation += named ? "A\r\n" : "B\tb\r\n";
    expected += std::to_string(i) + (named ? "\tA\t\t 1 \t2\t 1 \r\n" : "\tB\tb\r\n");
  }
  // The plog row takes the next index, one past the million annotation rows.
  expected += "1000001\tzzzzPlog of entire grammar\tp\r\n";
  EXPECT_TRUE(Write(annotation) == expected);
}

// An editor that saves by renaming a new file over the name between the two
// passes changes nothing: the table is the one of the file as first opened.
// A file written over in place fails instead, and the earlier output stays.
TEST_F(InterpretedFileTest, AnnotationFileSavedBetweenThePasses) {
  grammar = Grammar({{"A", 1, "1"}});
  const std::string narrow = "h\tx\r\nA\tq\r\n";
  const std::string wide = "h\tx\ty\tz\r\nA\tq\tr\ts\r\n";
  struct Case {
    const char* name;
    std::string first, second;
    bool inPlace;
  } cases[] = {
      {"wider file renamed over", narrow, wide, false},
      {"narrower file renamed over", wide, narrow, false},
      {"written over in place", narrow, wide, true},
  };
  for (const Case& c : cases) {
    // Cleared so that the previous case's callback cannot change the reference run below.
    choices.BetweenPasses = nullptr;
    // The expected table is the output for the first contents alone.
    const std::string table = Write(c.first);
    // Lets the in-place case show that a failed run leaves the earlier output.
    program.Write("out.txt", "earlier");
    // Runs between the writer's two passes. It either overwrites the open file in place, or writes
    // a new file and renames it over the name, which leaves the open file's contents as they were.
    choices.BetweenPasses = [&] {
      if (c.inPlace) {
        program.Write("notes.txt", c.second);
      } else {
        program.Write("saved.tmp", c.second);
        std::filesystem::rename(program / "saved.tmp", program / "notes.txt");
      }
    };
    program.Write("notes.txt", c.first);
    if (c.inPlace) {
      EXPECT_EQ(Failure(), "File changed while it was read: " + (program / "notes.txt")) << c.name;
      EXPECT_EQ(program.Read("out.txt"), "earlier") << c.name;
    } else {
      // After a rename, the output equals the first contents' table, whether the new file is wider
      // or narrower.
      EXPECT_EQ(Failure(), "no failure") << c.name;
      EXPECT_EQ(program.Read("out.txt"), table) << c.name;
    }
  }
}

}  // namespace
}  // namespace tessary
