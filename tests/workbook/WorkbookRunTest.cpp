// The workbook that a run writes beside the interpreted file, read back by a
// real reader: the same cells as the interpreted file's fields, typed by the
// rule, presented for reading, and staged like the interpreted file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CommaLocales.h"
#include "DefaultSignals.h"
#include "FailingSystem.h"
#include "SmallNtfs.h"
#include "SmallTmpfs.h"
#include "SplitText.h"
#include "TempFolder.h"
#include "io/InterruptCleanup.h"
#include "io/Platform.h"
#include "run/LearnerRun.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"
#include "run/TemporaryFiles.h"
#include "workbook/WorkbookReader.h"

namespace tessary {
namespace {

using testing::ExpectNoTemporaryFile;
using testing::FailureOfRun;
using testing::ReadBack;
using testing::ReadWorkbook;
using testing::RecordingHost;
using testing::Split;
using testing::TempFolder;
namespace fs = std::filesystem;

class WorkbookRunTest : public ::testing::Test {
 protected:
  WorkbookRunTest() {
    learner.Write("grammar.txt",
                  "h\r\nx\t*CC\t4.25\t14\r\nx\tOnset\t-0.5\t3\r\nx\tŋ-Coda\t1E-12\t 7 \r\n");
    learner.Write("programtrace.txt",
                  "- *CC\t-0.42\t3.2\t.0004\t***\r\n- *CC\t-1.5\t2\t5.\tns\r\n"
                  "- Onset\t-812.44\t1.2E-05\t<.001\t*\r\n- Trace only\t-3\t4\t.5\tns\r\n"
                  "all\t-812.44\r\n");
    learner.Write("parameters.params", "a=1\r\n5\r\n=2\r\n");
    program.Write("notes.txt",
                  "\xEF\xBB\xBFName\tGloss\t12\r\n*CC\t3/4\t=1+1\r\n Onset \t10%\r\n"
                  "ŋ-Coda\t12:30\tTRUE\r\nTrace only\t\"quoted\"\r\nUnknown\t\t12\r\n");
    settings.LearnerFolders = {learner.Path()};
    settings.ProgramFolder = program.Path();
    settings.AnnotationFileName = "notes.txt";
    settings.WriteLastFileRecord = false;
    settings.DecimalSeparator = ",";
    settings.Workbook = OutputPlace::File(program / "Interpretednotes.xlsx");
  }

  // An annotation file of rows lines, so that the workbook's parts are large.
  void WriteLongAnnotation(int rows) {
    std::string annotation = "Name\tGloss\r\n";
    for (int i = 0; i < rows; ++i) annotation += "*CC\tno clusters " + std::to_string(i) + "\r\n";
    program.Write("notes.txt", annotation);
  }

  // Whether each of workbooks is whole and holds the same parts as first.
  static std::string SameWorkbooks(const std::string& first,
                                   const std::vector<std::string>& workbooks) {
    std::string script = TESSARY_DUMP_WORKBOOK;
    script = script.substr(0, script.rfind('/')) + "/same_workbooks.py";
    std::string command = std::string(TESSARY_PYTHON3) + " '" + script + "' '" + first + "'";
    for (const std::string& workbook : workbooks) command += " '" + workbook + "'";
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return "cannot start " + command;
    std::string said;
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) said.append(chunk, got);
    pclose(pipe);
    return said;
  }

  // Writes the workbook of a long table into a folder that is a small disk
  // of each of the sizes (in KiB) in turn, which mount gives (nullptr where
  // it cannot mount one: the test is skipped). Each run says "Disk full"
  // naming the workbook, with the earlier workbook and interpreted file
  // kept, or it writes a whole workbook; nothing else is left on the disk,
  // and both outcomes come.
  template <typename Mount>
  void ExpectFullDiskSaysDiskFull(const std::vector<int>& sizes, Mount&& mount) {
    WriteLongAnnotation(20000);
    program.MakeFolder("small");
    const std::string small = program / "small";
    settings.Workbook = OutputPlace::File(small + "/notes.xlsx");
    ASSERT_EQ(FailureOfRun(settings), "");
    TempFolder kept;  // the workbooks written
    const std::string whole = kept / "whole.xlsx";
    fs::copy_file(settings.Workbook.Path, whole);
    fs::remove(settings.Workbook.Path);

    std::vector<std::string> written;
    std::set<std::string> outcomes;
    for (const int kibibytes : sizes) {
      const std::string size = std::to_string(kibibytes) + "k";
      const auto disk = mount(small, kibibytes);
      if (disk == nullptr) GTEST_SKIP() << "cannot mount a small disk here (needs root)";
      program.Write("Interpretednotes.txt", "earlier result");
      TempFolder::WriteFile(settings.Workbook.Path, "earlier workbook");
      const std::string message = FailureOfRun(settings);
      EXPECT_EQ(fs::directory_iterator(small)->path().filename(), "notes.xlsx") << size;
      EXPECT_EQ(std::distance(fs::directory_iterator(small), fs::directory_iterator()), 1) << size;
      if (message.empty()) {
        outcomes.insert("written");
        written.push_back(kept / ("written-" + size + ".xlsx"));
        fs::copy_file(settings.Workbook.Path, written.back());
      } else {
        outcomes.insert("full");
        EXPECT_EQ(message, "Disk full: " + settings.Workbook.Path) << size;
        EXPECT_EQ(TempFolder::ReadFile(settings.Workbook.Path), "earlier workbook") << size;
        EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result") << size;
      }
    }
    EXPECT_EQ(outcomes, (std::set<std::string>{"full", "written"}));
    EXPECT_EQ(SameWorkbooks(whole, written), "same\n");
  }

  // Every call the run makes, with refused planted on every attempt
  // (nullptr for nothing), failing in turn with EINTR, EIO and ENOSPC: each
  // run succeeds, or fails with one message naming a file of its own and
  // keeps the earlier workbook; the folder holds what it held, and every
  // workbook written is the clean run's.
  void ExpectEachCallFailingInTurn(const testing::FailingSystem::Fault& refused) {
    testing::FailingSystem twin;
    const auto prepare = [&] {
      program.Write("Interpretednotes.txt", "earlier result");
      program.Write("Interpretednotes.xlsx", "earlier workbook");
    };
    const auto reset = [&] {
      twin.Reset();
      twin.OnEveryAttempt(refused);
    };
    prepare();
    reset();
    ASSERT_EQ(FailureOfRun(settings), "");
    const long calls = twin.Attempts();
    TempFolder kept;  // the workbooks written
    const std::string clean = kept / "clean.xlsx";
    fs::copy_file(settings.Workbook.Path, clean);
    const std::string listing = program.Listing();
    std::vector<std::string> written;
    for (const int error : {EINTR, EIO, ENOSPC}) {
      for (long failing = 1; failing <= calls; ++failing) {
        prepare();
        reset();
        twin.FailAttempt(failing, error);
        const std::string message = FailureOfRun(settings);
        reset();
        const std::string where = std::string(strerrorname_np(error)) + " at call " +
                                  std::to_string(failing) + " of " + std::to_string(calls);
        EXPECT_EQ(program.Listing(), listing) << where;
        const std::string workbook = program.Read("Interpretednotes.xlsx");
        if (message.empty()) {
          written.push_back(kept / ("written-" + std::to_string(written.size()) + ".xlsx"));
          fs::copy_file(settings.Workbook.Path, written.back());
          continue;
        }
        EXPECT_NE(error, EINTR) << where << ": " << message;
        EXPECT_TRUE(message.find(program.Path() + "/") != std::string::npos ||
                    message.find(learner.Path() + "/") != std::string::npos)
            << where << ": " << message;
        if (workbook != "earlier workbook") {
          written.push_back(kept / ("written-" + std::to_string(written.size()) + ".xlsx"));
          fs::copy_file(settings.Workbook.Path, written.back());
        }
      }
    }
    ASSERT_GE(written.size(), static_cast<size_t>(calls));  // the interrupted calls at least
    EXPECT_EQ(SameWorkbooks(clean, written), "same\n");
  }

  TempFolder program, learner;
  RunSettings settings;
};

TEST_F(WorkbookRunTest, CellsAreTheFieldsOfTheInterpretedFile) {
  ASSERT_EQ(FailureOfRun(settings), "");
  std::string table = program.Read("Interpretednotes.txt");
  ASSERT_EQ(table.substr(0, 3), "\xEF\xBB\xBF");
  table = table.substr(3);  // an encoding mark, not part of A1
  ASSERT_EQ(table.substr(table.size() - 2), "\r\n");
  const std::vector<std::string> lines = Split(table.substr(0, table.size() - 2), "\r\n");
  const ReadWorkbook book = ReadBack(settings.Workbook.Path);
  EXPECT_EQ(book.sheets, 1);

  size_t fields = 0;
  for (size_t r = 0; r < lines.size(); ++r) {
    const std::vector<std::string> line = Split(lines[r], "\t");
    for (size_t c = 0; c < line.size(); ++c) {
      const std::string& field = line[c];
      const auto* cell = book.At(static_cast<int>(r + 1), static_cast<int>(c + 1));
      const std::string where =
          "line " + std::to_string(r + 1) + " field " + std::to_string(c + 1) + " '" + field + "'";
      if (field.empty()) {
        EXPECT_EQ(cell, nullptr) << where;  // no cell, not an empty text
        continue;
      }
      ++fields;
      ASSERT_NE(cell, nullptr) << where;
      if (cell->type == 'n') {
        std::string pointed = field;
        if (const size_t comma = pointed.find(','); comma != std::string::npos)
          pointed[comma] = '.';
        EXPECT_EQ(cell->number, std::strtod(pointed.c_str(), nullptr)) << where;
      } else {
        EXPECT_EQ(cell->type, 's') << where;
        EXPECT_EQ(cell->text, field) << where;
      }
    }
  }
  EXPECT_EQ(book.cells.size(), fields) << "cells that are no field";
}

TEST_F(WorkbookRunTest, TypesFollowTheColumnAndTheText) {
  ASSERT_EQ(FailureOfRun(settings), "");
  const ReadWorkbook book = ReadBack(settings.Workbook.Path);
  // Columns: A Index, B Name, C Gloss, D "12", E Wght., F Viols., G Disc.
  // order, H Plog, I ChiSquare, J p, K Significance, then a second group.
  struct Case {
    const char* what;
    int row, column;
    char type;  // 0: no cell
    const char* text;
    double number;
  } cases[] = {
      {"heading title", 1, 1, 's', "Index", 0},
      {"heading digits", 1, 4, 's', "12", 0},
      {"row number", 2, 1, 'n', "", 1},
      {"fraction-like annotation", 2, 3, 's', "3/4", 0},
      {"formula-like annotation", 2, 4, 's', "=1+1", 0},
      {"percent-like annotation", 3, 3, 's', "10%", 0},
      {"line trimmed, not its fields", 3, 2, 's', "Onset ", 0},
      {"time-like annotation", 4, 3, 's', "12:30", 0},
      {"truth-like annotation", 4, 4, 's', "TRUE", 0},
      {"quotes kept", 5, 3, 's', "\"quoted\"", 0},
      {"digits in an annotation column", 6, 4, 's', "12", 0},
      {"empty field", 6, 3, 0, "", 0},
      {"weight printed with a comma", 2, 5, 'n', "", 4.25},
      {"tiny weight", 4, 5, 'n', "", 1E-12},
      {"viols", 2, 6, 'n', "", 14},
      {"viols with spaces", 4, 6, 'n', "", 7},
      {"order", 3, 7, 'n', "", 2},
      {"negative Plog", 3, 8, 'n', "", -812.44},
      {"exponent", 3, 9, 'n', "", 1.2E-05},
      {"leading point", 2, 10, 'n', "", 0.0004},
      {"less-than p", 3, 10, 's', "<.001", 0},
      {"stars", 2, 11, 's', "***", 0},
      {"trailing point in a second group", 2, 14, 'n', "", 5},
      {"trace without grammar: no weight", 5, 5, 0, "", 0},
      {"trace without grammar: statistics", 5, 10, 'n', "", 0.5},
      {"parameter line", 7, 3, 's', " a=1", 0},
      {"parameter digits", 8, 3, 's', " 5", 0},
      {"parameter formula", 9, 3, 's', " =2", 0},
      {"closing title", 10, 2, 's', "zzzzPlog of entire grammar", 0},
      {"whole-grammar Plog", 10, 3, 'n', "", -812.44},
  };
  for (const Case& c : cases) {
    const auto* cell = book.At(c.row, c.column);
    if (c.type == 0) {
      EXPECT_EQ(cell, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(cell, nullptr) << c.what;
    EXPECT_EQ(cell->type, c.type) << c.what;
    if (c.type == 's') {
      EXPECT_EQ(cell->text, c.text) << c.what;
    } else {
      EXPECT_EQ(cell->number, c.number) << c.what;
    }
  }
}

// Whatever locale the program runs in, the workbook is the one the C locale
// gives: the library prints numbers with printf, which would follow it.
TEST_F(WorkbookRunTest, WorkbookIsTheSameInACommaLocale) {
  ASSERT_EQ(FailureOfRun(settings), "");
  const ReadWorkbook plain = ReadBack(settings.Workbook.Path);
  EXPECT_EQ(plain.margins, "0.7 0.7 0.75 0.75 0.3 0.3");
  for (const char* locale : testing::kCommaLocales) {
    {
      testing::CommaLocale comma(locale);
      if (!comma.Problem().empty()) GTEST_SKIP() << comma.Problem();
      ASSERT_EQ(LocaleDecimalSeparator(), ",") << locale;
      ASSERT_EQ(FailureOfRun(settings), "") << locale;
      // And the thread has its locale back.
      EXPECT_STREQ(std::localeconv()->decimal_point, ",") << locale;
    }
    const ReadWorkbook book = ReadBack(settings.Workbook.Path);
    EXPECT_EQ(book.margins, plain.margins) << locale;
    EXPECT_EQ(book.widths, plain.widths) << locale;
    ASSERT_EQ(book.cells.size(), plain.cells.size()) << locale;
    for (const auto& [where, cell] : plain.cells) {
      const auto* same = book.At(where.first, where.second);
      ASSERT_NE(same, nullptr) << locale;
      EXPECT_EQ(same->type, cell.type) << locale << " " << where.first << "," << where.second;
      EXPECT_EQ(same->text, cell.text) << locale << " " << where.first << "," << where.second;
    }
    EXPECT_EQ(book.At(2, 5)->number, 4.25) << locale;  // "4,25" in the text file
    EXPECT_EQ(book.At(2, 10)->number, 0.0004) << locale;
  }
}

// What the sheet's XML holds for a number is what a spreadsheet shows and
// computes with: the fewest digits that read back as the number, Python's
// repr, in the interpreted workbook and in a comparison's.
TEST_F(WorkbookRunTest, NumberCellsHoldTheShortestDecimal) {
  // Weights go through the interpreted file's seven digits; statistics are
  // the trace's own texts.
  const std::string grammar =
      "h\r\nx\tA\t-812.44\t1\r\nx\tB\t0.6666667\t2\r\nx\tC\t9.2\t3\r\nx\tD\t1e-05\t4\r\n";
  const std::string trace =
      "- A\t123456789012345680\t5e-324\t0.30000000000000004\t*\r\n"
      "- B\t-0\t1e-05\t-812.44\tns\r\n- C\t9.2\t0.6666667\t100\t*\r\nall\t-812.44\r\n";
  learner.Write("grammar.txt", grammar);
  learner.Write("programtrace.txt", trace);
  program.Write("notes.txt", "Name\tGloss\r\nA\r\nB\r\nC\r\nD\r\n");
  TempFolder other;
  other.Write("grammar.txt", "h\r\nx\tB\t9.2\t1\r\nx\tE\t0.6666667\t2\r\n");
  other.Write("programtrace.txt", trace);
  other.Write("parameters.params", "");
  RunSettings compared = settings;
  compared.LearnerFolders = {learner.Path(), other.Path()};
  compared.Workbook = OutputPlace::File(program / "Compared.xlsx");
  ASSERT_EQ(FailureOfRun(settings), "");
  ASSERT_EQ(FailureOfRun(compared), "");

  const std::set<std::string> expected = {
      "-812.44", "0.6666667",           "9.2", "1E-05", "1.2345678901234568E+17",
      "5E-324",  "0.30000000000000004", "-0",  "100"};
  for (const std::string& path : {settings.Workbook.Path, compared.Workbook.Path}) {
    std::set<std::string> stored;
    const int sheets = ReadBack(path).sheets;
    for (int sheet = 0; sheet < sheets; ++sheet) {
      for (const auto& [where, cell] : ReadBack(path, sheet).cells) {
        if (cell.type != 'n') continue;
        EXPECT_EQ(cell.stored, cell.shortest)
            << path << " sheet " << sheet << " " << where.first << "," << where.second;
        stored.insert(cell.stored);
      }
    }
    for (const std::string& text : expected)
      EXPECT_EQ(stored.count(text), 1u) << path << " " << text;
  }
}

TEST_F(WorkbookRunTest, PartsAreDeflatedAtTheFastestLevel) {
  ASSERT_EQ(FailureOfRun(settings), "");
  const ReadWorkbook book = ReadBack(settings.Workbook.Path);
  ASSERT_EQ(book.deflate.count("xl/worksheets/sheet1.xml"), 1u);
  for (const auto& [part, option] : book.deflate) EXPECT_EQ(option, "superfast") << part;
}

TEST_F(WorkbookRunTest, HeadingIsBoldAndFrozenWithAFilterOverTheAnnotationRows) {
  ASSERT_EQ(FailureOfRun(settings), "");
  const ReadWorkbook book = ReadBack(settings.Workbook.Path);
  EXPECT_EQ(book.sheet, "notes");
  EXPECT_EQ(book.freeze, "C2");
  EXPECT_EQ(book.filter, "A1:K6");  // the heading and five annotation rows; no parameter row
  for (const auto& [where, cell] : book.cells) {
    EXPECT_EQ(cell.bold, where.first == 1) << where.first << "," << where.second;
  }
  // Wide enough for "zzzzPlog of entire grammar", and no column wider than the cap.
  EXPECT_GE(book.widths.at("B"), 26);
  for (const auto& [letters, width] : book.widths) EXPECT_LE(width, 61) << letters;
}

TEST_F(WorkbookRunTest, FieldsTheFormatCannotHoldAsTheyAre) {
  program.Write("notes.txt", std::string("Name\tGloss\r\n*CC\tcaf\xE9\ta\0b", 24) +
                                 "\t_x0041_\t\x01\r\n*CC\t" + std::string(40000, 'x') + "\r\n");
  RecordingHost host;
  RunInterpretation(settings, host);
  const ReadWorkbook book = ReadBack(settings.Workbook.Path);
  EXPECT_EQ(book.At(2, 3)->text, "caf\xC3\xA9");  // Windows-1252, not UTF-8
  EXPECT_EQ(book.At(2, 4)->text, std::string("a\0b", 3));
  EXPECT_EQ(book.At(2, 5)->text, "_x0041_");
  EXPECT_EQ(book.At(2, 6)->text, "\x01");
  EXPECT_EQ(book.At(3, 3)->text, std::string(32767, 'x'));
  // The window says nothing; the host is told, so the command line can say it.
  EXPECT_EQ(host.notices,
            std::vector<std::string>{"Text cut at 32767 characters, as much as a cell holds: " +
                                     settings.Workbook.Path + ", cell C3"});
}

TEST_F(WorkbookRunTest, WorkbookThatWouldReplaceAnInputIsRefused) {
  program.Write("Interpretednotes.txt", "earlier result");
  for (const std::string& input :
       {program / "notes.txt", learner / "grammar.txt", learner / "parameters.params",
        program / "Interpretednotes.txt"}) {
    const std::string saved = TempFolder::ReadFile(input);
    settings.Workbook = OutputPlace::File(input);
    EXPECT_EQ(FailureOfRun(settings), "Output would replace an input: " + input);
    EXPECT_EQ(TempFolder::ReadFile(input), saved);
    EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result");
    EXPECT_EQ(program.Listing(), "Interpretednotes.txt notes.txt");
  }
}

// Both files are complete before either takes its name: a workbook that
// cannot be written keeps the earlier interpreted file too.
TEST_F(WorkbookRunTest, UnwritableWorkbookFolderWritesNeither) {
  program.Write("Interpretednotes.txt", "earlier result");
  program.MakeFolder("locked");
  settings.Workbook = OutputPlace::File(program / "locked/out.xlsx");
  for (const std::string& folder : {program.Path(), learner.Path()}) {
    fs::permissions(folder, fs::perms::all);
    for (const auto& entry : fs::directory_iterator(folder)) {
      fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
    }
  }
  fs::permissions(program / "locked", fs::perms(0555));
  const pid_t child = fork();
  if (child == 0) {
    // Root may write anything: the run is another user's.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    _exit(FailureOfRun(settings) == "Permission denied: " + settings.Workbook.Path ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result");
  EXPECT_EQ(program.Listing(), "Interpretednotes.txt locked notes.txt");
  EXPECT_TRUE(fs::is_empty(program / "locked"));

  settings.Workbook = OutputPlace::File(program / "missing/out.xlsx");
  EXPECT_EQ(FailureOfRun(settings), "Path not found: " + settings.Workbook.Path);
  EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result");
  ExpectNoTemporaryFile(program.Path());
}

// A run that fails after the workbook was begun leaves the earlier one.
TEST_F(WorkbookRunTest, FailedRunKeepsTheEarlierWorkbook) {
  program.Write("Interpretednotes.xlsx", "earlier workbook");
  fs::remove(learner / "parameters.params");
  EXPECT_EQ(FailureOfRun(settings), "File not found: " + (learner / "parameters.params"));
  EXPECT_EQ(program.Read("Interpretednotes.xlsx"), "earlier workbook");
  EXPECT_EQ(program.Listing(), "Interpretednotes.xlsx notes.txt");
}

TEST_F(WorkbookRunTest, EarlierWorkbookKeepsItsMode) {
  program.Write("Interpretednotes.xlsx", "earlier");
  fs::permissions(settings.Workbook.Path, fs::perms(0640));
  ASSERT_EQ(FailureOfRun(settings), "");
  EXPECT_EQ(fs::status(settings.Workbook.Path).permissions(), fs::perms(0640));
  EXPECT_EQ(program.Read("Interpretednotes.xlsx").substr(0, 2), "PK");
}

TEST_F(WorkbookRunTest, RunInterruptedWhileWritingTheWorkbookLeavesNothing) {
  std::string annotation = "Name\tGloss\r\n";
  for (int i = 0; i < 300000; ++i) annotation += "*CC\tno clusters\t3/4\r\n";
  program.Write("notes.txt", annotation);
  program.Write("Interpretednotes.txt", "earlier result");
  program.Write("Interpretednotes.xlsx", "earlier workbook");
  // Where files cannot be made without a name, both staged files have one
  // for the whole run, and a signal must remove them both.
  const struct Case {
    int signal;
    bool named;
  } cases[] = {
      {SIGINT, false}, {SIGTERM, false}, {SIGKILL, false}, {SIGINT, true}, {SIGTERM, true}};
  for (const auto [signal, named] : cases) {
    const pid_t child = fork();
    if (child == 0) {
      testing::DefaultInterruptSignals();
      PrepareForInterrupts();
      testing::FailingSystem twin;
      if (named) {
        twin.OnEveryAttempt([](const char* call) {
          return std::strcmp(call, "openat O_TMPFILE") == 0 ? EOPNOTSUPP : 0;
        });
      }
      FailureOfRun(settings);
      _exit(0);
    }
    // The workbook is written row by row with the interpreted file: once
    // the run writes its outputs, it is mid-workbook.
    testing::WaitForOutputsOpen(child, program.Path(), 1);
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string which = "signal " + std::to_string(signal) + (named ? ", named" : "");
    ASSERT_TRUE(WIFSIGNALED(status)) << which << ", status " << status;
    EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result") << which;
    EXPECT_EQ(program.Read("Interpretednotes.xlsx"), "earlier workbook") << which;
    EXPECT_EQ(program.Listing(), "Interpretednotes.txt Interpretednotes.xlsx notes.txt") << which;
  }
}

// The workbook library's temporary files are the run's own, beside the
// workbook: a /tmp that is full from the start changes nothing. A small /tmp
// of its own, in a mount namespace of its own, for a child run as root.
TEST_F(WorkbookRunTest, FullTmpChangesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small /tmp needs root";
  WriteLongAnnotation(5000);
  program.Write("Interpretednotes.xlsx", "earlier workbook");
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      _exit(77);
    // The test's folders, which may lie in /tmp, are bound into the new one.
    const int folders[] = {open(program.Path().c_str(), O_PATH | O_DIRECTORY),
                           open(learner.Path().c_str(), O_PATH | O_DIRECTORY)};
    if (mount("tmpfs", "/tmp", "tmpfs", 0, "size=1m") != 0) _exit(77);
    const std::string paths[] = {program.Path(), learner.Path()};
    for (int i = 0; i < 2; ++i) {
      if (paths[i].rfind("/tmp/", 0) != 0) continue;
      fs::create_directories(paths[i]);
      const std::string through = "/proc/self/fd/" + std::to_string(folders[i]);
      if (mount(through.c_str(), paths[i].c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(3);
    }
    // Full: not a byte more fits in /tmp.
    const int filler = open("/tmp/filler", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    while (write(filler, block.data(), 1) > 0) {
    }
    const std::string message = FailureOfRun(settings) + "|";
    if (write(pipeEnds[1], message.data(), message.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string message;
  char chunk[512];
  for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
    message.append(chunk, static_cast<size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(message, "|");
  const ReadWorkbook book = ReadBack(settings.Workbook.Path);
  ASSERT_NE(book.At(5001, 3), nullptr);
  EXPECT_EQ(book.At(5001, 3)->text, "no clusters 4999");
  EXPECT_EQ(program.Listing(), "Interpretednotes.txt Interpretednotes.xlsx notes.txt");
}

// Without /proc (a chroot, a container that mounts none) a run writes the
// workbook as anywhere, and new files get the bits of the umask: that of
// now where /proc tells it, else the one the program started with, which is
// this test's own. /proc hidden under an empty tmpfs in a mount namespace
// of its own, for a child run as root.
TEST_F(WorkbookRunTest, WithoutProcTheWorkbookIsWrittenAndNewFilesFollowTheUmask) {
  if (geteuid() != 0) GTEST_SKIP() << "hiding /proc needs root";
  const mode_t mask = umask(022);  // read by setting it: the test has one thread
  umask(mask);
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/proc", "tmpfs", 0, "size=64k") != 0)
      _exit(77);
    if (access("/proc/self", F_OK) == 0) _exit(3);
    const std::string message = FailureOfRun(settings);
    std::fprintf(stderr, "%s\n", message.c_str());
    _exit(message.empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const ReadWorkbook book = ReadBack(settings.Workbook.Path);
  ASSERT_NE(book.At(2, 3), nullptr);
  EXPECT_EQ(book.At(2, 3)->text, "3/4");
  const auto bits = fs::perms(0666 & ~mask);
  EXPECT_EQ(fs::status(program / "Interpretednotes.txt").permissions(), bits);
  EXPECT_EQ(fs::status(settings.Workbook.Path).permissions(), bits);
  EXPECT_EQ(program.Listing(), "Interpretednotes.txt Interpretednotes.xlsx notes.txt");
}

// A workbook folder that fills at any moment of the workbook (its rows, a
// part, the zip itself): the run says "Disk full" naming the workbook, and
// keeps the earlier one and the earlier interpreted file, or it succeeds
// with a whole workbook. Never a success over a broken one.
TEST_F(WorkbookRunTest, FullWorkbookFolderSaysDiskFull) {
  // In KiB: the rows fill the disk, then the sheet's part as it is copied
  // out of them; from about 20 MiB on, everything fits.
  ExpectFullDiskSaysDiskFull({8, 256, 4096, 12288, 19456, 19904, 20480, 65536},
                             [](const std::string& folder, int kibibytes) {
                               auto disk = std::make_unique<testing::SmallTmpfs>(
                                   folder, std::to_string(kibibytes) + "k");
                               return disk->Mounted() ? std::move(disk) : nullptr;
                             });
}

// The same on a file system that makes no unnamed files: the library's
// temporary files are named there, and still the run's own.
TEST_F(WorkbookRunTest, FullWorkbookFolderWithoutUnnamedFilesSaysDiskFull) {
  std::string problem;
  ExpectFullDiskSaysDiskFull({2048, 4096, 12288, 19456, 20480, 22528, 65536},
                             [&problem](const std::string& folder, int kibibytes) {
                               auto disk = std::make_unique<testing::SmallNtfs>(
                                   folder, static_cast<uintmax_t>(kibibytes) << 10);
                               problem = disk->Problem();
                               return disk->Mounted() ? std::move(disk) : nullptr;
                             });
  if (!problem.empty()) GTEST_SKIP() << problem;
}

// Where the folder makes no unnamed files, a disk that fills at any write,
// every write from then on failing as on a full disk, ends the run with
// "Disk full" naming an output, and keeps the earlier ones; nothing is left.
TEST_F(WorkbookRunTest, FullDiskWithoutUnnamedFilesSaysDiskFull) {
  WriteLongAnnotation(5000);
  const auto prepare = [&] {
    program.Write("Interpretednotes.txt", "earlier result");
    program.Write("Interpretednotes.xlsx", "earlier workbook");
  };
  testing::FailingSystem twin;
  long writes = 0;
  long fits = -1;  // the writes that still fit; -1 for all
  twin.OnEveryAttempt([&](const char* call) {
    if (std::strcmp(call, "openat O_TMPFILE") == 0) return EOPNOTSUPP;
    if (std::strcmp(call, "write") == 0 && ++writes > fits && fits >= 0) return ENOSPC;
    return 0;
  });
  prepare();
  ASSERT_EQ(FailureOfRun(settings), "");
  const long all = writes;
  const std::string listing = program.Listing();
  for (const long fitting : {0L, all / 8, all / 4, all / 2, 3 * all / 4, all - 1}) {
    prepare();
    writes = 0;
    fits = fitting;
    const std::string message = FailureOfRun(settings);
    const std::string where = std::to_string(fits) + " of " + std::to_string(all) + " writes";
    EXPECT_TRUE(message == "Disk full: " + settings.Workbook.Path ||
                message == "Disk full: " + (program / "Interpretednotes.txt"))
        << where << ": " << message;
    EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result") << where;
    EXPECT_EQ(program.Read("Interpretednotes.xlsx"), "earlier workbook") << where;
    EXPECT_EQ(program.Listing(), listing) << where;
  }
}

// Every call the run makes, the workbook's among them, failing in turn: an
// interrupted one is made again, a refused one ends the run with one
// message; never a success over a workbook that is not whole.
// The library prints its own lines when a file of its fails; the run's one
// message says it all, and standard error stays as it was.
TEST_F(WorkbookRunTest, LibrarysOwnLinesStayOffStandardError) {
  testing::FailingSystem twin;
  int unnamed = 0;
  // The staged workbook, its rows and the staged table come first; then
  // every part the library makes as it closes the workbook.
  twin.OnEveryAttempt([&unnamed](const char* call) {
    return std::strcmp(call, "openat O_TMPFILE") == 0 && ++unnamed > 3 ? ENOSPC : 0;
  });
  program.Write("Interpretednotes.xlsx", "earlier workbook");
  TempFolder streams;
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int captured = open((streams / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(captured, STDERR_FILENO);
  close(captured);
  const std::string message = FailureOfRun(settings);
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(message, "Disk full: " + settings.Workbook.Path);
  EXPECT_GT(unnamed, 3);
  EXPECT_EQ(streams.Read("err"), "");
  EXPECT_EQ(program.Read("Interpretednotes.xlsx"), "earlier workbook");
  // Standard error is back where it was.
  EXPECT_EQ(fcntl(STDERR_FILENO, F_GETFD), 0);
}

TEST_F(WorkbookRunTest, EachCallFailingInTurnLeavesAWholeWorkbookOrTheEarlierOne) {
  ExpectEachCallFailingInTurn(nullptr);
}

// Where the folder makes no unnamed files, the library's temporary files
// are named for a moment; making, writing or removing them fails as any
// call does, and a full disk (ENOSPC at any call) says so.
TEST_F(WorkbookRunTest,
       EachCallFailingInTurnWithoutUnnamedFilesLeavesAWholeWorkbookOrTheEarlierOne) {
  ExpectEachCallFailingInTurn(
      [](const char* call) { return std::strcmp(call, "openat O_TMPFILE") == 0 ? EOPNOTSUPP : 0; });
}

}  // namespace
}  // namespace tessary
