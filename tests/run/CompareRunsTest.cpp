// The comparison of several learner runs against the runs themselves: every
// cell it shows is the one that run's own interpreted file and workbook
// hold, for random runs and annotation files; and its failures, questions
// and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "FailingSystem.h"
#include "SplitText.h"
#include "TempFolder.h"
#include "run/AnnotationCoverage.h"
#include "run/LearnerRun.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"
#include "run/RunNames.h"
#include "workbook/CellText.h"
#include "workbook/SheetName.h"
#include "workbook/WorkbookReader.h"

namespace tessary {
namespace {

using testing::ReadBack;
using testing::ReadWorkbook;
using testing::RecordingHost;
using testing::Split;
using testing::TempFolder;

// The table's lines, split into fields, without the byte-order mark.
std::vector<std::vector<std::string>> Rows(std::string table) {
  if (table.rfind("\xEF\xBB\xBF", 0) == 0) table = table.substr(3);
  EXPECT_EQ(table.substr(table.size() - 2), "\r\n");
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Split(table.substr(0, table.size() - 2), "\r\n")) {
    rows.push_back(Split(line, "\t"));
  }
  return rows;
}

// Field c of row, empty when the row is shorter.
std::string Field(const std::vector<std::string>& row, size_t c) {
  return c < row.size() ? row[c] : "";
}

// A random learner run and annotation file, of names from one small pool so
// that they meet: blanks, spaces around names, duplicates, names traced but
// not selected, bytes that are not UTF-8, CR LF and LF files.
class RandomRuns {
 public:
  explicit RandomRuns(unsigned seed) : random_(seed) {}

  std::string Annotation() {
    const std::string end = Pick(2) == 0 ? "\r\n" : "\n";
    std::string text = Pick(4) == 0 ? "\xEF\xBB\xBF" : "";
    text += "Name" + Columns(3) + end;
    const int lines = Pick(12);
    for (int i = 0; i < lines; ++i) {
      std::string name = Name();
      if (Pick(4) == 0) name = " " + name + "  ";
      text += name + Columns(4);
      if (i + 1 < lines || Pick(2) == 0) text += end;
    }
    return text;
  }

  void Learner(const TempFolder& folder, const std::string& name) {
    const std::string end = Pick(2) == 0 ? "\r\n" : "\n";
    std::string grammar = "heading" + end;
    const int entries = Pick(7);
    for (int i = 0; i < entries; ++i) {
      grammar += "x\t" + Name() + "\t" + Weight() + "\t" + std::to_string(Pick(30)) + end;
    }
    std::string trace;
    const int traced = Pick(6);
    for (int i = 0; i < traced; ++i) {
      trace += "- " + Name() + "\t-" + std::to_string(Pick(99)) + ".5\t3.2\t.07\tns" + end;
    }
    if (Pick(3) != 0) trace += "all\t-" + std::to_string(Pick(999)) + ".25" + end;
    std::string parameters;
    const int lines = Pick(4);
    for (int i = 0; i < lines; ++i) parameters += "p" + std::to_string(Pick(9)) + "=" + end;
    folder.Write(name + "/grammar.txt", grammar);
    folder.Write(name + "/programtrace.txt", trace);
    folder.Write(name + "/parameters.params", parameters);
  }

  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

 private:
  std::string Name() {
    static const char* const names[] = {"*CC",     "Onset", "*[+son]", "",     "Coda",
                                        "caf\xE9", "*CC ",  "ŋ",       "onset"};
    return names[Pick(9)];
  }
  std::string Columns(int most) {
    std::string columns;
    for (int c = Pick(most); c > 0; --c) columns += "\tnote" + std::to_string(Pick(5));
    return columns;
  }
  std::string Weight() {
    static const char* const weights[] = {"2.5",       "-0.75",        "0",    "1E-12",
                                          "123456789", "0.3333333333", "4.25", "1e3"};
    return weights[Pick(8)];
  }
  std::mt19937 random_;
};

class CompareRunsTest : public ::testing::Test {
 protected:
  RunSettings Settings(const std::vector<std::string>& runs) {
    RunSettings settings;
    settings.ProgramFolder = program.Path();
    settings.AnnotationFileName = "notes.txt";
    settings.WriteLastFileRecord = false;
    for (const std::string& run : runs) settings.LearnerFolders.push_back(learners / run);
    return settings;
  }

  TempFolder program, learners, singles;
};

// The comparison's fields of each run, against the run's own interpreted
// file, and its workbook's sheets against the run's own workbook.
TEST_F(CompareRunsTest, EveryCellIsTheOneOfTheRunsOwnFiles) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomRuns random(seed);
    program.Write("notes.txt", random.Annotation());
    const int count = 2 + random.Pick(3);
    std::vector<std::string> names;
    for (int r = 0; r < count; ++r) {
      names.push_back("run" + std::to_string(r));
      random.Learner(learners, names.back());
    }
    RunSettings settings = Settings(names);
    settings.DecimalSeparator = seed % 2 == 0 ? "," : ".";
    const bool withWorkbook = seed % 4 == 1;
    if (withWorkbook) settings.Workbook = OutputPlace::File(program / "Compared.xlsx");
    RecordingHost host;
    ASSERT_EQ(RunInterpretation(settings, host).End, RunEnd::Completed) << host.Failure();
    const std::vector<std::vector<std::string>> compared = Rows(program.Read("Comparednotes.txt"));
    const size_t annotationRows = Split(program.Read("notes.txt"), "\n").size();
    std::optional<ReadWorkbook> book;
    if (withWorkbook) book = ReadBack(settings.Workbook.Path, 0);

    size_t learnerColumn = 0;  // where the first run's "Wght." stands
    while (compared[0][learnerColumn] != "run0 Wght.") ++learnerColumn;
    ASSERT_EQ(compared[0].size(), learnerColumn + 2 * names.size());
    for (size_t r = 0; r < names.size(); ++r) {
      SCOPED_TRACE(names[r]);
      RunSettings single = settings;
      single.LearnerFolders = {learners / names[r]};
      single.Table = OutputPlace::File(singles / names[r] + ".txt");
      single.Workbook = OutputPlace::File(withWorkbook ? singles / names[r] + ".xlsx" : "");
      RecordingHost singleHost;
      ASSERT_EQ(RunInterpretation(single, singleHost).End, RunEnd::Completed);
      const std::vector<std::vector<std::string>> own = Rows(singles.Read(names[r] + ".txt"));
      ASSERT_EQ(Field(own[0], learnerColumn), "Wght.");
      const size_t weight = learnerColumn + 2 * r;
      EXPECT_EQ(compared[0][weight], names[r] + " Wght.");
      EXPECT_EQ(compared[0][weight + 1], names[r] + " Viols.");

      // The annotation rows, and the run's weight and violations in each.
      size_t row = 0;
      for (; row < own.size() && own[row][1] != "zzzControlFile" &&
             own[row][1] != "zzzzPlog of entire grammar";
           ++row) {
        for (size_t c = 0; c < learnerColumn; ++c) {
          EXPECT_EQ(Field(compared[row], c), Field(own[row], c)) << "row " << row;
        }
        if (row == 0) continue;
        EXPECT_EQ(Field(compared[row], weight), Field(own[row], learnerColumn)) << "row " << row;
        EXPECT_EQ(Field(compared[row], weight + 1), Field(own[row], learnerColumn + 1))
            << "row " << row;
      }
      EXPECT_LE(row, annotationRows);
      // The parameter rows, under the run's weight, then the closing row.
      size_t parameters = 0;
      for (; own[row + parameters][1] == "zzzControlFile"; ++parameters) {
        EXPECT_EQ(Field(compared[row + parameters], weight), own[row + parameters][2]);
      }
      for (size_t p = row + parameters; compared[p][1] == "zzzControlFile"; ++p) {
        EXPECT_EQ(Field(compared[p], weight), "") << "a parameter row the run has not";
      }
      const std::vector<std::string>& closing = compared.back();
      EXPECT_EQ(closing[1], "zzzzPlog of entire grammar");
      EXPECT_EQ(Field(closing, weight), Field(own.back(), 2));

      if (withWorkbook) {
        // The run's sheet is its own workbook's sheet, cell for cell.
        const ReadWorkbook sheet = ReadBack(settings.Workbook.Path, static_cast<int>(r + 1));
        const ReadWorkbook ownBook = ReadBack(single.Workbook.Path);
        EXPECT_EQ(sheet.sheets, static_cast<int>(names.size() + 1));
        EXPECT_EQ(sheet.sheet, names[r]);
        EXPECT_EQ(sheet.freeze, ownBook.freeze);
        EXPECT_EQ(sheet.filter, ownBook.filter);
        EXPECT_EQ(sheet.widths, ownBook.widths);
        ASSERT_EQ(sheet.cells.size(), ownBook.cells.size());
        for (const auto& [at, cell] : ownBook.cells) {
          const testing::Cell* same = sheet.At(at.first, at.second);
          ASSERT_NE(same, nullptr);
          EXPECT_EQ(same->type, cell.type);
          EXPECT_EQ(same->text, cell.text);
          EXPECT_EQ(same->bold, cell.bold);
        }
        // The comparison's own sheet holds the run's cells as its own
        // workbook does: the same numbers, or the same texts.
        const auto expectSame = [&](size_t line, size_t mine, size_t theirs) {
          const testing::Cell* a = book->At(static_cast<int>(line + 1), static_cast<int>(mine + 1));
          const testing::Cell* b =
              ownBook.At(static_cast<int>(line + 1), static_cast<int>(theirs + 1));
          ASSERT_EQ(a == nullptr, b == nullptr) << "line " << line + 1;
          if (a == nullptr) return;
          EXPECT_EQ(a->type, b->type) << "line " << line + 1;
          EXPECT_EQ(a->text, b->text) << "line " << line + 1;
        };
        for (size_t line = 1; line < row; ++line) {
          expectSame(line, weight, learnerColumn);
          expectSame(line, weight + 1, learnerColumn + 1);
        }
        for (size_t line = row; line < row + parameters; ++line) expectSame(line, weight, 2);
        const testing::Cell* plog =
            book->At(static_cast<int>(compared.size()), static_cast<int>(weight + 1));
        const testing::Cell* ownPlog = ownBook.At(static_cast<int>(own.size()), 3);
        ASSERT_EQ(plog == nullptr, ownPlog == nullptr);
        if (plog != nullptr) {
          EXPECT_EQ(plog->text, ownPlog->text);
        }
      }
    }
    if (withWorkbook) {
      EXPECT_EQ(book->sheet, "Compared");
      EXPECT_EQ(book->freeze, "C2");
      // Each field of the table is its cell, a number or the text as written.
      for (size_t r = 0; r < compared.size(); ++r) {
        for (size_t c = 0; c < compared[r].size(); ++c) {
          const std::string& field = compared[r][c];
          const testing::Cell* cell = book->At(static_cast<int>(r + 1), static_cast<int>(c + 1));
          if (field.empty()) {
            EXPECT_EQ(cell, nullptr);
            continue;
          }
          ASSERT_NE(cell, nullptr) << "line " << r + 1 << " field " << c + 1;
          if (cell->type == 's') {
            EXPECT_EQ(cell->text, ToCellText(field).Text);  // bytes not UTF-8 as Windows-1252
          } else {
            std::string pointed = field;
            if (const size_t comma = pointed.find(','); comma != std::string::npos)
              pointed[comma] = '.';
            EXPECT_EQ(cell->number, std::strtod(pointed.c_str(), nullptr)) << field;
          }
        }
      }
    }
  }
}

// Two runs that share some constraints: the chart's data stand below the
// table, sorted by the first run's weight, and its series name them.
TEST_F(CompareRunsTest, ChartShowsEachRunsWeightsSortedByTheFirstRun) {
  program.Write("notes.txt", "Name\r\nA\r\nB\r\n");
  learners.Write("one/grammar.txt", "h\r\nx\tA\t1.5\t1\r\nx\tB\t4\t2\r\nx\tA\t9\t0\r\n");
  learners.Write("one/programtrace.txt", "all\t-10\r\n");
  learners.Write("one/parameters.params", "");
  learners.Write("two/grammar.txt", "h\r\nx\tC\t2\t1\r\nx\tA\t3\t5\r\n");
  learners.Write("two/programtrace.txt", "all\t-20\r\n");
  learners.Write("two/parameters.params", "a=1\r\n");
  RunSettings settings = Settings({"one", "two"});
  settings.Workbook = OutputPlace::File(program / "c.xlsx");
  RecordingHost host;
  ASSERT_EQ(RunInterpretation(settings, host).End, RunEnd::Completed) << host.Failure();
  EXPECT_EQ(program.Read("Comparednotes.txt"),
            "Index\tName\tone Wght.\tone Viols.\ttwo Wght.\ttwo Viols.\r\n"
            "1\tA\t 1.5 \t1\t 3 \t5\r\n"
            "2\tB\t 4 \t2\r\n"
            "3\tzzzControlFile\t\t\t a=1\r\n"
            "4\tzzzzPlog of entire grammar\t-10\t\t-20\r\n");
  const ReadWorkbook book = ReadBack(settings.Workbook.Path);
  EXPECT_EQ(book.sheets, 3);
  // After the table (rows 1 to 5) and an empty row: B 4, A 1.5 3, C _ 2.
  const std::map<std::pair<int, int>, std::string> block = {
      {{7, 2}, "Constraint"}, {{7, 3}, "one Wght."}, {{7, 4}, "two Wght."}, {{8, 2}, "B"},
      {{8, 3}, "4"},          {{9, 2}, "A"},         {{9, 3}, "1.5"},       {{9, 4}, "3"},
      {{10, 2}, "C"},         {{10, 4}, "2"}};
  for (const auto& [at, text] : block) {
    const testing::Cell* cell = book.At(at.first, at.second);
    ASSERT_NE(cell, nullptr) << at.first << "," << at.second;
    if (cell->type == 'n') {
      EXPECT_EQ(cell->number, std::strtod(text.c_str(), nullptr));
    } else {
      EXPECT_EQ(cell->text, text);
    }
  }
  EXPECT_EQ(book.At(8, 4), nullptr);   // two did not select B
  EXPECT_EQ(book.At(10, 3), nullptr);  // nor one C
  EXPECT_EQ(book.At(11, 2), nullptr);  // each constraint once: one's second A is no row
  ASSERT_EQ(book.charts, std::vector<std::string>{"xl/charts/chart1.xml barChart"});
  ASSERT_EQ(book.series.size(), 2u);
  EXPECT_EQ(book.series[0].name, "Compared!$C$7");
  EXPECT_EQ(book.series[0].categories, "Compared!$B$8:$B$10");
  EXPECT_EQ(book.series[0].values, "Compared!$C$8:$C$10");
  EXPECT_EQ(book.series[1].name, "Compared!$D$7");
  EXPECT_EQ(book.series[1].categories, "Compared!$B$8:$B$10");
  EXPECT_EQ(book.series[1].values, "Compared!$D$8:$D$10");
}

// Bad input fails the whole comparison with the message of the run or
// folder at fault, and writes neither output; earlier ones stay.
TEST_F(CompareRunsTest, BadInputFailsTheWholeComparisonAndWritesNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> folders;
    std::string message;  // after the learners' folder and "/"
  };
  const std::vector<Case> cases = {
      {"a folder given twice", {"one", "two", "one/"}, "Learner folder given twice: "},
      {"a folder that is not a learner folder", {"one", "empty"}, "File not found: "},
      {"a run that fails", {"one", "broken"}, "File not found: "},
      {"a run whose parameters are missing", {"noparameters", "one"}, "File not found: "},
  };
  const std::map<std::string, std::string> at = {
      {"a folder given twice", "one/"},
      {"a folder that is not a learner folder", "empty/grammar.txt"},
      {"a run that fails", "broken/programtrace.txt"},
      {"a run whose parameters are missing", "noparameters/parameters.params"}};
  program.Write("notes.txt", "Name\r\n*CC\r\n");
  for (const char* run : {"one", "two"}) {
    learners.Write(std::string(run) + "/grammar.txt", "h\r\nx\t*CC\t1\t2\r\n");
    learners.Write(std::string(run) + "/programtrace.txt", "");
    learners.Write(std::string(run) + "/parameters.params", "");
  }
  learners.MakeFolder("empty");
  learners.Write("broken/grammar.txt", "h\r\n");
  learners.Write("noparameters/grammar.txt", "h\r\n");
  learners.Write("noparameters/programtrace.txt", "");
  program.Write("Comparednotes.txt", "earlier table");
  program.Write("Comparednotes.xlsx", "earlier workbook");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSettings settings = Settings(c.folders);
    settings.Workbook = OutputPlace::InProgramFolder();
    RecordingHost host;
    EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed);
    EXPECT_EQ(host.Failure(), c.message + learners.Path() + "/" + at.at(c.name));
    EXPECT_EQ(program.Read("Comparednotes.txt"), "earlier table");
    EXPECT_EQ(program.Read("Comparednotes.xlsx"), "earlier workbook");
    EXPECT_EQ(program.Listing(), "Comparednotes.txt Comparednotes.xlsx notes.txt");
  }
}

// One question for each missing name, naming every run that selected it;
// Add Missing adds each name once and writes the table again with its rows.
TEST_F(CompareRunsTest, AsksOnceForEachMissingNameAndAddsThemAll) {
  program.Write("notes.txt", "Name\n*CC\n");
  learners.Write("alpha/run1/grammar.txt", "h\nx\t*CC\t1\t2\nx\tOnset\t2\t3\n");
  learners.Write("beta/run1/grammar.txt", "h\nx\tCoda\t1\t2\nx\tOnset\t5\t3\n");
  for (const char* run : {"alpha/run1", "beta/run1"}) {
    learners.Write(std::string(run) + "/programtrace.txt", "");
    learners.Write(std::string(run) + "/parameters.params", "");
  }
  RunSettings settings = Settings({"alpha/run1", "beta/run1"});
  {
    RecordingHost host;
    const RunOutcome outcome = RunInterpretation(settings, host);
    EXPECT_EQ(outcome.End, RunEnd::Completed);
    ASSERT_EQ(host.warnings.size(), 2u);
    EXPECT_EQ(host.warnings[0],
              "Caution:  the constraint Onset was present in the output of alpha/run1, "
              "beta/run1, but not in the annotation file notes.txt.");
    EXPECT_EQ(host.events[1],
              "ask: Caution:  the constraint Onset was present in the output of alpha/run1, "
              "beta/run1, but not in the annotation file notes.txt.  Continue?");
    EXPECT_EQ(host.warnings[1],
              "Caution:  the constraint Coda was present in the output of beta/run1, but not "
              "in the annotation file notes.txt.");
    EXPECT_EQ(outcome.Missing, (std::vector<std::string>{"Onset", "Coda"}));
    EXPECT_EQ(host.events.back(),
              "caption: " + CompletionCaption("Comparednotes.txt", settings.ProgramFolder));
  }
  {
    RecordingHost host;
    host.answers = {false};
    EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Declined);
    EXPECT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.events.back(), "end");
  }
  {
    RecordingHost host;
    host.missingAnswers = {RunHost::MissingAnswer::AddAll};
    EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Completed);
    EXPECT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(program.Read("notes.txt"), "Name\n*CC\nOnset\t\nCoda\t\n");
    EXPECT_EQ(program.Read("Comparednotes.txt"),
              "Index\tName\t\talpha/run1 Wght.\talpha/run1 Viols.\tbeta/run1 Wght.\t"
              "beta/run1 Viols.\r\n"
              "1\t*CC\t\t 1 \t2\r\n"
              "2\tOnset\t\t 2 \t3\t 5 \t3\r\n"
              "3\tCoda\t\t\t\t 1 \t2\r\n"
              "4\tzzzzPlog of entire grammar\r\n");
  }
}

// The names listed for the annotation file (--missing): a run's own as its
// grammar gives them, repeats and all; several runs' each once, in the
// order of the runs, as the run asks about them.
TEST_F(CompareRunsTest, ListingTheMissingOfSeveralRunsGivesEachNameOnce) {
  program.Write("notes.txt", "Name\r\n*CC\r\n");
  learners.Write("alpha/grammar.txt", "h\nx\tOnset\t2\t3\nx\t*CC\t1\t2\nx\tOnset\t4\t3\n");
  learners.Write("beta/grammar.txt", "h\nx\tCoda\t1\t2\nx\tOnset\t5\t3\n");
  for (const char* run : {"alpha", "beta"}) {
    learners.Write(std::string(run) + "/programtrace.txt", "");
    learners.Write(std::string(run) + "/parameters.params", "");
  }
  const struct {
    std::vector<std::string> runs;
    std::vector<std::string> missing;
  } cases[] = {
      {{"alpha"}, {"Onset", "Onset"}},
      {{"alpha", "beta"}, {"Onset", "Coda"}},
      {{"beta", "alpha"}, {"Coda", "Onset"}},
  };
  for (const auto& c : cases) {
    const MissingConstraints missing = ListMissingConstraints(Settings(c.runs));
    EXPECT_EQ(missing.Names, c.missing) << c.runs.size();
    EXPECT_EQ(missing.LineEnd, "\r\n");
    EXPECT_FALSE(missing.LastLineUnended);
  }
}

// The twin that, once the run has opened the file at target (for the first
// time, or the open-th), lets change act on it: the run holds the version
// it opened.
class ChangingSystem : public testing::FailingSystem {
 public:
  // Changes after the open-th open of target.
  ChangingSystem(std::string target, std::function<void()> change, int open = 1)
      : target_(std::move(target)), change_(std::move(change)), open_(open) {}
  int Open(const std::string& path, Opening how, File* file) override {
    const int err = FailingSystem::Open(path, how, file);
    if (err == 0 && path == target_ && ++opens_ == open_) change_();
    return err;
  }

 private:
  std::string target_;
  std::function<void()> change_;
  int open_;
  int opens_ = 0;
};

// A learner file saved over (a new file renamed over its name, as editors
// save) or written over in place once the comparison has read it, as it
// opens the file after it: its workbook's sheets would show two versions.
// It fails, naming the file, and writes nothing.
TEST_F(CompareRunsTest, LearnerFileChangedBetweenItsReadsFailsTheComparison) {
  program.Write("notes.txt", "Name\r\n*CC\r\n");
  const std::map<std::string, std::string> original = {
      {"grammar.txt", "h\r\nx\t*CC\t4.25\t1\r\n"},
      {"programtrace.txt", "- *CC\t-1\t2\t.5\tns\r\nall\t-7\r\n"},
      {"parameters.params", "a=1\r\n"}};
  const struct {
    std::string file, next, bytes;  // next: the file the run opens after it
  } cases[] = {
      {"one/grammar.txt", "one/programtrace.txt", "h\r\nx\t*CC\t9.75\t1\r\n"},
      {"one/programtrace.txt", "one/parameters.params", "- *CC\t-3\t2\t.5\tns\r\nall\t-9\r\n"},
      {"one/parameters.params", "two/grammar.txt", "a=2\r\n"},
  };
  program.Write("Comparednotes.txt", "earlier table");
  program.Write("Comparednotes.xlsx", "earlier workbook");
  for (const auto& c : cases) {
    for (const bool inPlace : {false, true}) {
      SCOPED_TRACE(c.file + (inPlace ? " written over in place" : " saved over"));
      for (const char* run : {"one", "two"}) {
        for (const auto& [file, bytes] : original) learners.Write(run + ("/" + file), bytes);
      }
      RunSettings settings = Settings({"one", "two"});
      settings.Workbook = OutputPlace::InProgramFolder();
      RecordingHost host;
      {
        ChangingSystem twin(learners / c.next, [&] {
          if (inPlace) {
            learners.Write(c.file, c.bytes + "more\r\n");
          } else {
            learners.Write("saved", c.bytes);
            std::filesystem::rename(learners / "saved", learners / c.file);
          }
        });
        EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed);
      }
      EXPECT_EQ(host.Failure(), "File changed while it was read: " + (learners / c.file));
      EXPECT_EQ(program.Read("Comparednotes.txt"), "earlier table");
      EXPECT_TRUE(program.Read("Comparednotes.xlsx") == "earlier workbook");
      EXPECT_EQ(program.Listing(), "Comparednotes.txt Comparednotes.xlsx notes.txt");
      EXPECT_EQ(learners.Listing(), "one two");
    }
  }
  // Read once, as without a workbook, a file saved over meanwhile is read
  // as it was opened.
  for (const char* run : {"one", "two"}) {
    for (const auto& [file, bytes] : original) learners.Write(run + ("/" + file), bytes);
  }
  RunSettings settings = Settings({"one", "two"});
  RecordingHost host;
  {
    ChangingSystem twin(learners / "one/programtrace.txt", [&] {
      learners.Write("saved", cases[0].bytes);
      std::filesystem::rename(learners / "saved", learners / "one/grammar.txt");
    });
    ASSERT_EQ(RunInterpretation(settings, host).End, RunEnd::Completed) << host.Failure();
  }
  EXPECT_EQ(Rows(program.Read("Comparednotes.txt"))[1],
            (std::vector<std::string>{"1", "*CC", " 4.25 ", "1", " 4.25 ", "1"}));
}

// The annotation file saved over after any of the comparison's reads of it
// but the last: its table and every sheet would not show one version. It
// fails, naming the file, and writes nothing.
TEST_F(CompareRunsTest, AnnotationSavedOverBetweenItsReadsFailsTheComparison) {
  for (const char* run : {"one", "two"}) {
    learners.MakeFolder(run);
    testing::WriteLearnerFiles(learners / run);
  }
  program.Write("Comparednotes.txt", "earlier table");
  program.Write("Comparednotes.xlsx", "earlier workbook");
  const std::string annotation = program / "notes.txt";
  // Read to scan it, once for each run's cells, for the table, once for each run's sheet.
  for (int read = 1; read <= 5; ++read) {
    SCOPED_TRACE("saved over after read " + std::to_string(read));
    program.Write("notes.txt", "Name\r\n*CC\r\n");
    RunSettings settings = Settings({"one", "two"});
    settings.Workbook = OutputPlace::InProgramFolder();
    RecordingHost host;
    {
      ChangingSystem twin(
          annotation,
          [&] {
            program.Write("saved", "Name\r\n*CC\tnow glossed\r\n");
            std::filesystem::rename(program / "saved", annotation);
          },
          read);
      EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed);
    }
    EXPECT_EQ(host.Failure(), "File changed while it was read: " + annotation);
    EXPECT_EQ(program.Read("Comparednotes.txt"), "earlier table");
    EXPECT_TRUE(program.Read("Comparednotes.xlsx") == "earlier workbook");
    EXPECT_EQ(program.Listing(), "Comparednotes.txt Comparednotes.xlsx notes.txt");
  }
}

// A comparison and its workbook read the annotation file once to scan it
// and once for each part made of it (each run's cells, the table, each
// run's sheet), and each learner file once for its run's cells and once
// for its sheet.
TEST_F(CompareRunsTest, EachInputIsOpenedOncePerRead) {
  program.Write("notes.txt", "Name\r\n*CC\r\n");
  const std::vector<std::string> runs = {"one", "two", "three"};
  for (const std::string& run : runs) {
    learners.MakeFolder(run);
    testing::WriteLearnerFiles(learners / run);
  }
  RunSettings settings = Settings(runs);
  settings.Workbook = OutputPlace::InProgramFolder();
  testing::FailingSystem counting;
  RecordingHost host;
  ASSERT_EQ(RunInterpretation(settings, host).End, RunEnd::Completed) << host.Failure();
  EXPECT_EQ(counting.OpensOf(program / "notes.txt"), 2 + 2 * static_cast<int>(runs.size()));
  for (const std::string& run : runs) {
    for (const char* file : {"grammar.txt", "programtrace.txt", "parameters.params"}) {
      EXPECT_EQ(counting.OpensOf(learners / run + "/" + file), 2) << run << "/" << file;
    }
  }
}

// Run names with control characters: each shown by its picture, so that
// the heading and every line keep their fields, and the workbook's heading
// and weights stand where the table has them.
TEST_F(CompareRunsTest, ControlCharactersInRunNamesBreakNoLine) {
  program.Write("notes.txt", "Name\r\n*CC\r\n");
  const std::vector<std::string> folders = {"a/run\t1", "b/run\n1", "c/run\r1", "d/run\x01",
                                            "e/run\x7F"};
  const std::vector<std::string> names = {"run\u24091", "run\u240A1", "run\u240D1", "run\u2401",
                                          "run\u2421"};
  for (size_t r = 0; r < folders.size(); ++r) {
    learners.Write(folders[r] + "/grammar.txt",
                   "h\r\nx\t*CC\t" + std::to_string(r + 1) + ".5\t7\r\n");
    learners.Write(folders[r] + "/programtrace.txt", "all\t-" + std::to_string(r + 1) + "\r\n");
    learners.Write(folders[r] + "/parameters.params", "p=" + std::to_string(r) + "\r\n");
  }
  RunSettings settings = Settings(folders);
  settings.Workbook = OutputPlace::File(program / "c.xlsx");
  RecordingHost host;
  ASSERT_EQ(RunInterpretation(settings, host).End, RunEnd::Completed) << host.Failure();
  const std::vector<std::vector<std::string>> rows = Rows(program.Read("Comparednotes.txt"));
  std::vector<std::string> heading = {"Index", "Name"};
  for (const std::string& name : names) {
    heading.push_back(name + " Wght.");
    heading.push_back(name + " Viols.");
  }
  ASSERT_EQ(rows.size(), 4u);  // the heading, *CC, the parameters and the Plogs
  EXPECT_EQ(rows[0], heading);
  for (const std::vector<std::string>& row : rows) EXPECT_LE(row.size(), heading.size());
  const ReadWorkbook book = ReadBack(settings.Workbook.Path);
  for (size_t c = 0; c < heading.size(); ++c) {
    const testing::Cell* cell = book.At(1, static_cast<int>(c + 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text, heading[c]);
  }
  EXPECT_EQ(book.At(1, static_cast<int>(heading.size() + 1)), nullptr);
  for (size_t r = 0; r < folders.size(); ++r) {
    SCOPED_TRACE(names[r]);
    const int weight = static_cast<int>(3 + 2 * r);
    EXPECT_EQ(rows[1][2 + 2 * r], " " + std::to_string(r + 1) + ".5 ");
    const testing::Cell* cell = book.At(2, weight);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type, 'n');
    EXPECT_EQ(cell->number, static_cast<double>(r) + 1.5);
    const testing::Cell* plog = book.At(static_cast<int>(rows.size()), weight);
    ASSERT_NE(plog, nullptr);
    EXPECT_EQ(plog->number, -static_cast<double>(r + 1));
    EXPECT_EQ(ReadBack(settings.Workbook.Path, static_cast<int>(r + 1)).sheet, names[r]);
  }
  EXPECT_EQ(host.warnings, std::vector<std::string>{});
}

TEST(RunNames, LastNameThenTheNamesBeforeWhereTheyMeet) {
  struct Case {
    std::vector<std::string> folders, names;
  };
  const std::vector<Case> cases = {
      {{"a/run1", "b/run2"}, {"run1", "run2"}},
      {{"alpha/run1", "beta/run1"}, {"alpha/run1", "beta/run1"}},
      {{"/x/alpha/run1/", "beta/run1/."}, {"alpha/run1", "beta/run1"}},
      {{"a/x/run1", "b/x/run1", "c/run2"}, {"a/x/run1", "b/x/run1", "run2"}},
      {{"run1", "alpha/run1"}, {"run1", "alpha/run1"}},
      {{".", "/"}, {".", "/"}},
      {{"a b/r", "c/r"}, {"a b/r", "c/r"}},
      // Each control character shown by its picture, the names kept apart.
      {{"a/r\t1", "b/r\n1", "c/r\r1", "d/\x1F\x7F"}, {"r␉1", "r␊1", "r␍1", "␟␡"}},
      {{"x/r\t1", "y/r␉1"}, {"x/r␉1", "y/r␉1"}},
      {{"r\t1", "r␉1", "r␉1 (2)"}, {"r␉1", "r␉1 (3)", "r␉1 (2)"}},
      {{"\x01/r", "\x02/r"}, {"␁/r", "␂/r"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunNames(c.folders), c.names);
}

TEST(RunSheetNames, SheetNamesOfRunsAreValidAndDistinct) {
  EXPECT_EQ(RunSheetNames({"alpha/run1", "beta/run1"}, "Compared"),
            (std::vector<std::string>{"alpha_run1", "beta_run1"}));
  EXPECT_EQ(RunSheetNames({"compared", "a:b", "a?b"}, "Compared"),
            (std::vector<std::string>{"compared (2)", "a_b", "a_b (2)"}));
  const std::string longName(40, 'x');
  EXPECT_EQ(RunSheetNames({longName, longName + "y"}, "Compared"),
            (std::vector<std::string>{std::string(31, 'x'), std::string(27, 'x') + " (2)"}));
}

}  // namespace
}  // namespace tessary
