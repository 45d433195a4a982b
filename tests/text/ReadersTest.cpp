/*
 * Checks how ReadGrammar and ReadTrace turn tab-separated learner files into a GrammarTable and a
 * TraceResult: which lines become entries, how each line is cut into fields, how weights become
 * floats, and how failures come back as FileError messages that carry the path. Each test writes
 * its input into a TempFolder, reads it back through the reader, and compares the entries'
 * accessors field by field. CR LF and LF line ends, a leading byte-order mark, and files replaced
 * after reading are all covered. That last case means the tables must own copies of their texts
 * rather than point into the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "io/FileError.h"
#include "text/Grammar.h"
#include "text/Trace.h"

namespace tessary {
namespace {

using testing::TempFolder;

TEST(ReadGrammar, ReadsNameWeightAndViolsOfEveryLineAfterTheHeading) {
  TempFolder folder;
  // The heading line is skipped, but the blank line in the middle still yields an entry. A blank
  // line therefore shifts the index of every later entry by one.
  folder.Write("grammar.txt",
               "heading\r\n"
               "x\t  Onset \t1.5\t12\textra\r\n"
               "x\t*CC\tabc\t 3 \r\n"
               "\r\n"
               "x\tshort");
  GrammarTable table = ReadGrammar(folder / "grammar.txt");
  // Four entries: Onset, *CC, the blank line and "short".
  ASSERT_EQ(table.size(), 4u);
  // The name is trimmed of its outer spaces. The fifth field "extra" is dropped, so Viols holds
  // only the fourth field.
  EXPECT_EQ(table[0].Name(), "Onset");
  EXPECT_EQ(table[0].Weight, 1.5f);
  EXPECT_EQ(table[0].Viols(), "12");
  EXPECT_EQ(table[1].Name(), "*CC");
  // "abc" has no number at its start, so its weight reads as 0 and no failure is raised.
  EXPECT_EQ(table[1].Weight, 0.0f);
  // Viols keeps its spaces as they stand, unlike Name.
  EXPECT_EQ(table[1].Viols(), " 3 ");
  EXPECT_EQ(table[2].Name(), "");
  EXPECT_EQ(table[2].Viols(), "");
  EXPECT_EQ(table[3].Name(), "short");
  EXPECT_EQ(table[3].Weight, 0.0f);
  // ReadGrammar leaves every entry it reads unannotated.
  for (const GrammarEntry& entry : table) EXPECT_FALSE(entry.Annotated);
}

// Lines of exactly three TABs are cut from their end; the others field by
// field. Both give the same fields, whatever the fields hold.
TEST(ReadGrammar, CutsTheSameFieldsWhateverTheNumberOfTabs) {
  // One line of the file together with the three fields it must give.
  struct Case {
    std::string line;
    std::string name;
    float weight;
    std::string viols;
  };
  // Rows cover missing, empty and extra fields, names that are only spaces, exponent weights, and
  // a byte above 127 that must pass through unchanged. The last six rows are long enough that the
  // TABs fall at different places within the 16 bytes after the name's TAB.
  const Case cases[] = {
      {"1\t*CC\t2.5\t7", "*CC", 2.5f, "7"},
      {"\t\t\t", "", 0.0f, ""},
      {"1\t \t\t", "", 0.0f, ""},
      {"1\t  a b  \t-3\t", "a b", -3.0f, ""},
      {"1\t\t4\t 5 ", "", 4.0f, " 5 "},
      {"\tx\t1e2\t\xE9", "x", 100.0f, "\xE9"},
      {"1\tx\t2\t3\t4", "x", 2.0f, "3"},
      {"1\tx\t2", "x", 2.0f, ""},
      {"1\tx", "x", 0.0f, ""},
      {"x", "", 0.0f, ""},
      // Long enough that the last 16 bytes after the name's TAB are looked
      // at together: both TABs among them, the second the first of them,
      // only one, none.
      {"1\t*[+syllabic][-son]\t14.378\t1251", "*[+syllabic][-son]", 14.378f, "1251"},
      {"1\t a name of 16 b\t\t", "a name of 16 b", 0.0f, ""},
      {"1\tabcdefgh\t1234567\t1234567", "abcdefgh", 1234567.0f, "1234567"},
      {"1\tabcdefgh\t12345678\t1234567", "abcdefgh", 12345678.0f, "1234567"},
      {"1\tabcdefgh\t1.5\t12345678901234", "abcdefgh", 1.5f, "12345678901234"},
      {"1\tabcdefgh\t1.5\t123456789012345678", "abcdefgh", 1.5f, "123456789012345678"},
  };
  // Each table is built once with LF and once with CR LF. A CR must never be left at the end of
  // the last field, whatever the line end.
  for (const char* end : {"\n", "\r\n"}) {
    std::string text = "heading";
    text += end;
    for (const Case& c : cases) {
      text += c.line;
      text += end;
    }
    TempFolder folder;
    folder.Write("grammar.txt", text);
    const GrammarTable table = ReadGrammar(folder / "grammar.txt");
    // Every line after the heading gives exactly one entry, even "x" with no TAB at all, so the
    // counts match.
    ASSERT_EQ(table.size(), std::size(cases));
    for (size_t i = 0; i < table.size(); ++i) {
      // Streaming the input line into the failure message shows which case broke.
      EXPECT_EQ(table[i].Name(), cases[i].name) << cases[i].line;
      EXPECT_EQ(table[i].Weight, cases[i].weight) << cases[i].line;
      EXPECT_EQ(table[i].Viols(), cases[i].viols) << cases[i].line;
    }
  }
}

// 0.1 has no exact binary value. The weight must equal the float literal 0.1f, which is the
// decimal rounded once to single precision.
TEST(ReadGrammar, RoundsWeightsToSinglePrecision) {
  TempFolder folder;
  folder.Write("grammar.txt", "h\nx\ta\t0.1\t1\n");
  EXPECT_EQ(ReadGrammar(folder / "grammar.txt")[0].Weight, 0.1f);
}

// A byte-order mark that an editor put at the start is not part of the first line.
TEST(Readers, ByteOrderMarkIsNotPartOfTheFirstLine) {
  TempFolder folder;
  folder.Write("grammar.txt",
               "\xEF\xBB\xBF"
               "h\r\nx\tA\t1\t2\r\n");
  folder.Write("programtrace.txt",
               "\xEF\xBB\xBF"
               "- A\t1\t2\t3\tns\r\n");
  // The BOM sits before the heading, so the single data line must still be found and named "A".
  GrammarTable grammar = ReadGrammar(folder / "grammar.txt");
  ASSERT_EQ(grammar.size(), 1u);
  EXPECT_EQ(grammar[0].Name(), "A");
  // If the BOM were kept, the trace's first line would not start with "- " and the table would
  // come back empty.
  TraceResult trace = ReadTrace(folder / "programtrace.txt");
  ASSERT_EQ(trace.Table.size(), 1u);
  EXPECT_EQ(trace.Table[0].Name(), "A");
  EXPECT_EQ(trace.Table[0].Significance(), "ns");

  folder.Write("programtrace.txt",
               "\xEF\xBB\xBF"
               "all\t-5\r\n");
  // An "all" line is recognised only at the start of a line, so here, too, the BOM must be dropped
  // first.
  EXPECT_EQ(ReadTrace(folder / "programtrace.txt").WholeGrammarPlog, "-5");
}

TEST(ReadGrammar, HeadingOnlyGivesAnEmptyTable) {
  TempFolder folder;
  folder.Write("grammar.txt", "heading\r\n");
  EXPECT_TRUE(ReadGrammar(folder / "grammar.txt").empty());
}

TEST(ReadGrammar, FailuresNameTheFile) {
  struct Case {
    std::string bytes;
    std::string message;  // after the kind, the path follows
  } cases[] = {
      {"", "Input past end of file: {g}"},
      {"h\r\nx\ta\t1\t1\r\nx\tb\t3.5e38\t1\r\n", "Overflow: {g}, line 3"},
      {"h\r\nx\ta\t-1e999\t1\r\n", "Overflow: {g}, line 2"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("grammar.txt", c.bytes);
    std::string expected = c.message;
    // The placeholder is swapped for the real temporary path. Each message holds "{g}" exactly
    // once.
    expected.replace(expected.find("{g}"), 3, folder / "grammar.txt");
    try {
      ReadGrammar(folder / "grammar.txt");
      // Reaching this line means nothing was thrown. ADD_FAILURE records that and lets the loop go
      // on with the other cases.
      ADD_FAILURE() << "no failure for " << c.bytes;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

TEST(ReadGrammar, PathIsUsedAsGiven) {
  TempFolder folder;
  folder.Write("grammar.txt", "h\r\nx\ta\t1\t1\r\n");
  // The doubled slash resolves as a single one under POSIX, so the file is found.
  EXPECT_EQ(ReadGrammar(folder.Path() + "//grammar.txt").size(), 1u);
  try {
    ReadGrammar(folder.Path() + "/missing/grammar.txt");
    ADD_FAILURE();
  } catch (const FileError& e) {
    // The message quotes the path exactly as it was passed, without any normalisation.
    EXPECT_EQ(std::string(e.what()), "Path not found: " + folder.Path() + "/missing/grammar.txt");
  }
}

TEST(ReadTrace, ReadsEntriesAndTheLastAllLine) {
  TempFolder folder;
  // Only lines starting with hyphen then space become entries, so "-x", " - y" and "-\tz" are
  // skipped. "al" is neither an entry nor an "all" line.
  folder.Write("programtrace.txt",
               "all\t-5\r\n"
               "- *CC\t-10.5\t3.2\t.07\tns\textra\r\n"
               "- Onset \t1\t2\r\n"
               "- bare\r\n"
               "-x\t1\r\n"
               " - y\t1\r\n"
               "-\tz\r\n"
               "al\r\n"
               "allele\t7\tmore\r\n"
               "- *CC\ta\tb\tc\td\r\n");
  TraceResult trace = ReadTrace(folder / "programtrace.txt");
  // "allele\t7\tmore" comes after "all\t-5" and still begins with "all". The last such line wins,
  // and only its second field is kept.
  EXPECT_EQ(trace.WholeGrammarPlog, "7");
  // The two *CC lines give two entries: duplicates are kept in file order.
  ASSERT_EQ(trace.Table.size(), 4u);
  const TraceEntry& first = trace.Table[0];
  EXPECT_EQ(first.Name(), "*CC");
  EXPECT_EQ(first.Plog(), "-10.5");
  EXPECT_EQ(first.ChiSquare(), "3.2");
  EXPECT_EQ(first.P(), ".07");
  EXPECT_EQ(first.Significance(), "ns");
  // Trace names keep their trailing space, unlike grammar names.
  EXPECT_EQ(trace.Table[1].Name(), "Onset ");
  EXPECT_EQ(trace.Table[1].ChiSquare(), "2");
  EXPECT_EQ(trace.Table[1].P(), "");
  EXPECT_EQ(trace.Table[2].Name(), "bare");
  EXPECT_EQ(trace.Table[2].Significance(), "");
  EXPECT_EQ(trace.Table[3].Significance(), "d");
  // The statistics in one piece: cut at the fifth field, filled out to four TABs.
  EXPECT_EQ(first.Statistics(), "\t-10.5\t3.2\t.07\tns");
  // Missing fields are filled with empty ones, so Statistics always holds exactly four TABs.
  // "Onset \t1\t2" gives two empty fields at the end.
  EXPECT_EQ(trace.Table[1].Statistics(), "\t1\t2\t\t");
  EXPECT_EQ(trace.Table[2].Statistics(), "\t\t\t\t");
  EXPECT_EQ(trace.Table[3].Statistics(), "\ta\tb\tc\td");
}

TEST(ReadTrace, NoAllLineGivesAnEmptyPlog) {
  TempFolder folder;
  folder.Write("programtrace.txt", "");
  // An empty trace file is not an error, unlike an empty grammar file.
  TraceResult trace = ReadTrace(folder / "programtrace.txt");
  EXPECT_EQ(trace.WholeGrammarPlog, "");
  EXPECT_TRUE(trace.Table.empty());
}

// The tables hold their own copies of the texts: a file saved over its name
// (a new file renamed into place, as editors save) or written over in place
// after it was read changes nothing in them.
TEST(Readers, TablesStayRightAfterTheirFilesAreReplaced) {
  for (const bool inPlace : {false, true}) {
    TempFolder folder;
    folder.Write("grammar.txt", "h\r\nx\tOnset\t1.5\t12\r\nx\t*CC\t2\t3\r\n");
    folder.Write("programtrace.txt", "- Onset\t-1\t2\t.5\tns\r\nall\t-7\r\n");
    const GrammarTable grammar = ReadGrammar(folder / "grammar.txt");
    const TraceResult trace = ReadTrace(folder / "programtrace.txt");
    // The 100 'z' bytes reach past every offset the original texts used. A table that still
    // pointed into the file would now read 'z's.
    const std::string other(100, 'z');
    for (const char* name : {"grammar.txt", "programtrace.txt"}) {
      if (inPlace) {
        folder.Write(name, other);
      } else {
        // Writing to another name and then renaming replaces the directory entry. The in-place
        // branch overwrites the same file instead.
        folder.Write("new", other);
        std::filesystem::rename(folder / "new", folder / name);
      }
    }
    ASSERT_EQ(grammar.size(), 2u);
    EXPECT_EQ(grammar[0].Name(), "Onset") << inPlace;
    EXPECT_EQ(grammar[0].Weight, 1.5f) << inPlace;
    EXPECT_EQ(grammar[0].Viols(), "12") << inPlace;
    EXPECT_EQ(grammar[1].Name(), "*CC") << inPlace;
    EXPECT_EQ(grammar[1].Viols(), "3") << inPlace;
    ASSERT_EQ(trace.Table.size(), 1u);
    const TraceEntry& entry = trace.Table[0];
    EXPECT_EQ(entry.Name(), "Onset") << inPlace;
    EXPECT_EQ(entry.Plog(), "-1") << inPlace;
    EXPECT_EQ(entry.ChiSquare(), "2") << inPlace;
    EXPECT_EQ(entry.P(), ".5") << inPlace;
    EXPECT_EQ(entry.Significance(), "ns") << inPlace;
    EXPECT_EQ(entry.Statistics(), "\t-1\t2\t.5\tns") << inPlace;
    EXPECT_EQ(trace.WholeGrammarPlog, "-7") << inPlace;
  }
}

// A table moved into another keeps its texts, and the one moved from is empty.
TEST(Readers, TablesMoveWithTheirTexts) {
  GrammarTable grammar;
  grammar.Add("A", 1, "2");
  TraceTable trace;
  trace.Add("T", "p", "c", "q", "s");
  GrammarTable movedGrammar = std::move(grammar);
  TraceTable movedTrace = std::move(trace);
  // A moved-from table is reused here: it is reassigned and added to, and this must not disturb
  // movedGrammar's texts.
  grammar = GrammarTable();
  grammar.Add("B", 3, "4");
  EXPECT_EQ(movedGrammar[0].Name(), "A");
  EXPECT_EQ(movedGrammar[0].Viols(), "2");
  EXPECT_EQ(grammar[0].Name(), "B");
  // Statistics is assembled from Add's last four arguments, each preceded by a TAB.
  EXPECT_EQ(movedTrace[0].Statistics(), "\tp\tc\tq\ts");
}

}  // namespace
}  // namespace tessary
