/*
 * Runs RunInterpretation and its helpers against real temporary folders: a learner folder holding
 * grammar, trace and parameters files, and a program folder holding the annotation file, the
 * outputs and the LastFileOpened record. The RunTest fixture pairs a grammar of three constraints
 * with an annotation that names only Onset, so a default run asks about *CC and then Coda. A
 * RecordingHost logs each caption, question and failure in order, and the tests compare those logs
 * exactly. A FailingSystem made in a test counts the run's opens or runs a callback at each system
 * call the run attempts. Later tests cover LibreOffice lock files, ReportingFailures, and the
 * mapping between annotation and output names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FailingSystem.h"
#include "TempFolder.h"
#include "run/AnnotationCoverage.h"
#include "run/InterpretedFileName.h"
#include "run/LibreOfficeLock.h"
#include "run/RecordingHost.h"
#include "run/RunFailure.h"
#include "run/RunInterpretation.h"
#include "run/RunPaths.h"

namespace tessary {
namespace {

using testing::FailingSystem;
using testing::RecordingHost;
using testing::TempFolder;

// Builds the event that RecordingHost logs for one question. The double spaces after "Caution:"
// and after the sentence are part of the expected text, so it must match byte for byte.
std::string Question(const std::string& name, const std::string& file) {
  return "ask: Caution:  the constraint " + name +
         " was present in the output file, but not in the annotation file " + file + ".  Continue?";
}

// Each test gets fresh learner and program folders. Loops build their own RecordingHost per case,
// so one case's events never mix into the next.
class RunTest : public ::testing::Test {
 protected:
  // Arrange is called again at the start of loop cases. It rewrites the four files and also resets
  // settings.LearnerFolders, which one failure case replaces. It removes no file a case left
  // behind.
  RunTest() { Arrange(); }

  // The learner's three files and an annotation file that names one of three constraints.
  void Arrange() {
    settings.LearnerFolders = {learner.Path()};
    settings.ProgramFolder = program.Path();
    settings.AnnotationFileName = "AnnotatedTempGrammar.txt";
    // The grammar order *CC, Onset, Coda is the order of the questions: with only Onset annotated,
    // *CC is asked about first, then Coda.
    learner.Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\nx\tOnset\t1\t2\r\nx\tCoda\t3\t4\r\n");
    learner.Write("programtrace.txt", "all\t-9\r\n");
    learner.Write("parameters.params", "");
    program.Write("AnnotatedTempGrammar.txt", "Name\r\nOnset\r\n");
  }

  TempFolder learner, program;
  RunSettings settings;
  RecordingHost host;
  // Built from program.Path(), so it relies on program being declared above it: members are
  // initialized in declaration order.
  const std::string done = "caption: Done.  The output file is in this folder, " + program.Path() +
                           ", entitled InterpretedAnnotatedTempGrammar.txt.  Click this button "
                           "again to exit.";
};

// With no queued answers the host answers Continue, so both questions are asked and the run
// completes. The record then holds the annotation file name followed by CRLF.
TEST_F(RunTest, CompletedRunAsksAboutUnannotatedEntriesInGrammarOrder) {
  const RunOutcome outcome = RunInterpretation(settings, host);
  EXPECT_EQ(host.events, (std::vector<std::string>{
                             "caption: Working...", Question("*CC", "AnnotatedTempGrammar.txt"),
                             Question("Coda", "AnnotatedTempGrammar.txt"), done}));
  // The warning alone, as a host without a box writes it.
  EXPECT_EQ(host.warnings,
            (std::vector<std::string>{
                "Caution:  the constraint *CC was present in the output file, but not in the "
                "annotation file AnnotatedTempGrammar.txt.",
                "Caution:  the constraint Coda was present in the output file, but not in the "
                "annotation file AnnotatedTempGrammar.txt."}));
  EXPECT_EQ(outcome.End, RunEnd::Completed);
  EXPECT_EQ(outcome.Table.Path, program / "InterpretedAnnotatedTempGrammar.txt");
  EXPECT_EQ(outcome.Missing, (std::vector<std::string>{"*CC", "Coda"}));
  EXPECT_EQ(program.Read("LastFileOpened.txt"), "AnnotatedTempGrammar.txt\r\n");
  EXPECT_EQ(program.Read("InterpretedAnnotatedTempGrammar.txt").substr(0, 11), "Index\tName\t");
  EXPECT_TRUE(host.ranOnce);
}

// Stop on the first question ends the run as Declined with an "end" event, and Coda is never asked
// about, so Missing holds only *CC. The table already holds its "zzzzPlog of entire grammar" row,
// so it was fully written before the question.
TEST_F(RunTest, AnswerNoEndsTheProgramWithTheOutputComplete) {
  host.answers = {false};
  const RunOutcome outcome = RunInterpretation(settings, host);
  EXPECT_EQ(outcome.End, RunEnd::Declined);
  EXPECT_EQ(outcome.Missing, std::vector<std::string>{"*CC"});
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"caption: Working...",
                                      Question("*CC", "AnnotatedTempGrammar.txt"), "end"}));
  EXPECT_NE(program.Read("InterpretedAnnotatedTempGrammar.txt").find("zzzzPlog of entire grammar"),
            std::string::npos);
}

// The annotation lists the names in another order than the grammar, yet covers all three, so no
// question comes between the two captions.
TEST_F(RunTest, FullyAnnotatedGrammarAsksNothing) {
  program.Write("AnnotatedTempGrammar.txt", "Name\r\nCoda\r\n*CC\r\nOnset\r\n");
  const RunOutcome outcome = RunInterpretation(settings, host);
  EXPECT_EQ(host.events, (std::vector<std::string>{"caption: Working...", done}));
  EXPECT_EQ(outcome.End, RunEnd::Completed);
  EXPECT_TRUE(outcome.Missing.empty());
}

// The annotation's single A line covers only the first grammar entry named A, so the second A is
// asked about. The grammar's empty last line is asked about under the empty name.
TEST_F(RunTest, DuplicateGrammarNameIsAlwaysReported) {
  learner.Write("grammar.txt", "h\r\nx\tA\t1\t1\r\nx\tA\t1\t1\r\n\r\n");
  program.Write("AnnotatedTempGrammar.txt", "Name\r\nA\r\n");
  RunInterpretation(settings, host);
  EXPECT_EQ(host.events, (std::vector<std::string>{
                             "caption: Working...", Question("A", "AnnotatedTempGrammar.txt"),
                             Question("", "AnnotatedTempGrammar.txt"), done}));
}

// The outcome names each output where the run put it, and by the name the
// window and the page show it by; a run that failed wrote none.
TEST_F(RunTest, OutcomeNamesEveryFileTheRunWrote) {
  TempFolder other, elsewhere;
  other.Write("grammar.txt", "h\r\nx\tOnset\t2\t1\r\n");
  other.Write("programtrace.txt", "all\t-7\r\n");
  other.Write("parameters.params", "");
  const std::string P = program.Path();
  // Each case copies settings with the record turned off, so no case writes LastFileOpened. Name
  // is the bare file name when the run placed the output in the program folder, and the whole path
  // when the caller gave one. A second learner folder switches the prefix from Interpreted to
  // Compared, and a failed run leaves both WrittenFiles empty.
  const struct {
    const char* name;
    std::function<void(RunSettings&)> arrange;
    RunEnd end;
    WrittenFile table, workbook;
  } cases[] = {
      {"one run, the table alone",
       [](RunSettings&) {},
       RunEnd::Completed,
       {P + "/InterpretedAnnotatedTempGrammar.txt", "InterpretedAnnotatedTempGrammar.txt"},
       {}},
      {"one run and its workbook",
       [](RunSettings& s) { s.Workbook = OutputPlace::InProgramFolder(); },
       RunEnd::Completed,
       {P + "/InterpretedAnnotatedTempGrammar.txt", "InterpretedAnnotatedTempGrammar.txt"},
       {P + "/InterpretedAnnotatedTempGrammar.xlsx", "InterpretedAnnotatedTempGrammar.xlsx"}},
      {"a comparison and its workbook",
       [&](RunSettings& s) {
         s.LearnerFolders.push_back(other.Path());
         s.Workbook = OutputPlace::InProgramFolder();
       },
       RunEnd::Completed,
       {P + "/ComparedAnnotatedTempGrammar.txt", "ComparedAnnotatedTempGrammar.txt"},
       {P + "/ComparedAnnotatedTempGrammar.xlsx", "ComparedAnnotatedTempGrammar.xlsx"}},
      {"outputs of the caller's paths",
       [&](RunSettings& s) {
         s.Table = OutputPlace::File(elsewhere / "t.txt");
         s.Workbook = OutputPlace::File(elsewhere / "w.xlsx");
       },
       RunEnd::Completed,
       {elsewhere / "t.txt", elsewhere / "t.txt"},
       {elsewhere / "w.xlsx", elsewhere / "w.xlsx"}},
      {"a run that failed",
       [](RunSettings& s) {
         s.AnnotationFileName = "absent.txt";
         s.Workbook = OutputPlace::InProgramFolder();
       },
       RunEnd::Failed,
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunSettings run = settings;
    run.WriteLastFileRecord = false;
    c.arrange(run);
    RecordingHost fresh;
    const RunOutcome outcome = RunInterpretation(run, fresh);
    ASSERT_EQ(outcome.End, c.end) << fresh.Failure();
    EXPECT_EQ(outcome.Table.Path, c.table.Path);
    EXPECT_EQ(outcome.Table.Name, c.table.Name);
    EXPECT_EQ(outcome.Workbook.Path, c.workbook.Path);
    EXPECT_EQ(outcome.Workbook.Name, c.workbook.Name);
    // Only non-empty paths are checked on disk, so the failed case checks nothing here.
    for (const WrittenFile* file : {&outcome.Table, &outcome.Workbook}) {
      if (!file->Path.empty()) {
        EXPECT_TRUE(std::filesystem::exists(file->Path)) << file->Path;
      }
    }
  }
}

// A single run reads each input once, its table and workbook made in one
// pass over the learner's files and two over the one open annotation file.
TEST_F(RunTest, ASingleRunOpensEachInputOnce) {
  settings.Workbook = OutputPlace::InProgramFolder();
  const RunPaths paths = PathsFor(settings);
  // counting sees the opens made during the run. Each of the four inputs must be opened exactly
  // once, even though both the table and the workbook are made from them.
  FailingSystem counting;
  ASSERT_EQ(RunInterpretation(settings, host).End, RunEnd::Completed) << host.Failure();
  for (const std::string& input :
       {paths.Annotation, paths.Grammar, paths.Trace, paths.Parameters}) {
    EXPECT_EQ(counting.OpensOf(input), 1) << input;
  }
}

TEST_F(RunTest, SecondRunEndsAtOnceAndTouchesNoFile) {
  // ReadAndSetRanOnce then returns true, so the run sends only "end" and returns Exited, with no
  // table path and the folder listing unchanged.
  host.ranOnce = true;
  const std::string before = program.Listing();
  const RunOutcome outcome = RunInterpretation(settings, host);
  EXPECT_EQ(host.events, (std::vector<std::string>{"end"}));
  EXPECT_EQ(outcome.End, RunEnd::Exited);
  EXPECT_EQ(outcome.Table.Path, "");
  EXPECT_EQ(program.Listing(), before);
}

// In each case the record is rewritten with the annotation name before the learner files are read,
// the failure follows, and no interpreted file is made. A missing file reads "File not found",
// while a missing folder reads "Path not found" and names grammar.txt.
TEST_F(RunTest, FailuresAreReportedAfterTheRecordIsRewritten) {
  program.Write("LastFileOpened.txt", "old\r\n");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message;
  } cases[] = {
      {"missing trace", [&] { std::filesystem::remove(learner / "programtrace.txt"); },
       "File not found: " + (learner / "programtrace.txt")},
      {"missing learner folder", [&] { settings.LearnerFolders = {learner / "nope"}; },
       "Path not found: " + (learner / "nope/grammar.txt")},
      {"empty grammar file", [&] { learner.Write("grammar.txt", ""); },
       "Input past end of file: " + (learner / "grammar.txt")},
  };
  for (const Case& c : cases) {
    // The record is not reset to "old" per case, so only the first case shows it change; later
    // cases check that it still holds the annotation name.
    Arrange();
    RecordingHost fresh;
    c.arrange();
    EXPECT_EQ(RunInterpretation(settings, fresh).End, RunEnd::Failed) << c.name;
    EXPECT_EQ(fresh.events, (std::vector<std::string>{"caption: Working...", "fail: " + c.message}))
        << c.name;
    EXPECT_EQ(program.Read("LastFileOpened.txt"), "AnnotatedTempGrammar.txt\r\n") << c.name;
    EXPECT_FALSE(program.Exists("InterpretedAnnotatedTempGrammar.txt")) << c.name;
  }
}

TEST_F(RunTest, EmptyAnnotationFileNameFailsOnTheProgramFolderItself) {
  // The empty name is still recorded, as a bare CRLF. The annotation path becomes the program
  // folder with a trailing slash, which fails as an access error; the output name for "" would be
  // "Interpreted", and no such file appears.
  settings.AnnotationFileName = "";
  RunInterpretation(settings, host);
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"caption: Working...",
                                      "fail: Path/File access error: " + program.Path() + "/"}));
  EXPECT_EQ(program.Read("LastFileOpened.txt"), "\r\n");
  EXPECT_FALSE(program.Exists("Interpreted"));
}

TEST_F(RunTest, RecordIsLeftAloneWhenNotAskedFor) {
  settings.WriteLastFileRecord = false;
  RunInterpretation(settings, host);
  EXPECT_FALSE(program.Exists("LastFileOpened.txt"));
}

TEST_F(RunTest, RecordThatCannotBeWrittenFailsBeforeReading) {
  // A folder in the record's place makes writing the record fail. The run stops there, before any
  // input is read, so no table is made.
  program.MakeFolder("LastFileOpened.txt");
  EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed);
  EXPECT_EQ(host.events, (std::vector<std::string>{
                             "caption: Working...",
                             "fail: Path/File access error: " + (program / "LastFileOpened.txt")}));
  EXPECT_FALSE(program.Exists("InterpretedAnnotatedTempGrammar.txt"));
}

// FindMissingConstraints only reads: it sends no host event and leaves the folder listing
// unchanged. LineEnd follows the file's own line end, and "Name", which has none, gives "\n" with
// LastLineUnended set. The key " Coda " is trimmed, so it covers Coda. An empty file instead
// reports "Input past end of file" and gives no value.
TEST_F(RunTest, MissingConstraintsAreFoundWithoutWritingAnything) {
  struct Case {
    const char* annotation;
    std::vector<std::string> names;
    const char* lineEnd;
    bool lastLineUnended;
  } cases[] = {
      {"Name\r\nOnset\r\n", {"*CC", "Coda"}, "\r\n", false},
      {"Name\nOnset", {"*CC", "Coda"}, "\n", true},
      {"Name\r\n Coda \tx\r\n*CC", {"Onset"}, "\r\n", true},
      {"Name", {"*CC", "Onset", "Coda"}, "\n", true},
      {"Name\n*CC\nOnset\nCoda\n", {}, "\n", false},
  };
  for (const Case& c : cases) {
    program.Write("AnnotatedTempGrammar.txt", c.annotation);
    const std::string before = program.Listing();
    RecordingHost fresh;
    const std::optional<MissingConstraints> missing = FindMissingConstraints(settings, fresh);
    ASSERT_TRUE(missing.has_value()) << c.annotation;
    EXPECT_EQ(missing->Names, c.names) << c.annotation;
    EXPECT_EQ(missing->LineEnd, c.lineEnd) << c.annotation;
    EXPECT_EQ(missing->LastLineUnended, c.lastLineUnended) << c.annotation;
    EXPECT_TRUE(fresh.events.empty()) << c.annotation;
    EXPECT_EQ(program.Listing(), before) << c.annotation;
  }

  program.Write("AnnotatedTempGrammar.txt", "");
  EXPECT_FALSE(FindMissingConstraints(settings, host).has_value());
  EXPECT_EQ(host.events, (std::vector<std::string>{"fail: Input past end of file: " +
                                                   (program / "AnnotatedTempGrammar.txt")}));
}

// Each missing name is appended as the name, a TAB and the file's line end, after a line end is
// first added to an unended last line. For example, "Name\nOnset" becomes
// "Name\nOnset\n*CC\t\nCoda\t\n". A byte-order mark stays, a file with nothing missing keeps its
// bytes, and the listing shows no file left beside the annotation.
TEST_F(RunTest, AddMissingConstraintsAppendsTheirRowsToTheWholeFile) {
  // Longer than any buffer, so the copy crosses buffer edges.
  std::string many = "Name\r\n";
  // Rows of 13 to 16 bytes, 3000 of them, plus the 6-byte heading: 46896 bytes in all.
  for (int i = 0; i < 3000; ++i) many += "Other" + std::to_string(i) + "\tnote\r\n";
  const struct Case {
    std::string annotation;
    std::string after;
  } cases[] = {
      {"Name\r\nOnset\r\n", "Name\r\nOnset\r\n*CC\t\r\nCoda\t\r\n"},
      {"Name\nOnset", "Name\nOnset\n*CC\t\nCoda\t\n"},
      {"\xef\xbb\xbfName\r\n*CC\r\nOnset", "\xef\xbb\xbfName\r\n*CC\r\nOnset\r\nCoda\t\r\n"},
      {many, many + "*CC\t\r\nOnset\t\r\nCoda\t\r\n"},
      {"Name\n*CC\nOnset\nCoda", "Name\n*CC\nOnset\nCoda"},  // nothing missing
  };
  for (const Case& c : cases) {
    program.Write("AnnotatedTempGrammar.txt", c.annotation);
    AddMissingConstraints(settings);
    EXPECT_EQ(program.Read("AnnotatedTempGrammar.txt"), c.after) << c.annotation.substr(0, 20);
    EXPECT_EQ(program.Listing(), "AnnotatedTempGrammar.txt");
  }
}

TEST_F(RunTest, AddAllAnswerAddsTheMissingConstraintsAndWritesTheTableAgain) {
  // AddAll on the first question stops further questions, so Missing holds only *CC. Even so, rows
  // for both *CC and Coda are added, and the table is written again from the longer file.
  host.missingAnswers = {RunHost::MissingAnswer::AddAll};
  const RunOutcome outcome = RunInterpretation(settings, host);
  EXPECT_EQ(outcome.End, RunEnd::Completed);
  EXPECT_EQ(outcome.Missing, std::vector<std::string>{"*CC"});
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"caption: Working...",
                                      Question("*CC", "AnnotatedTempGrammar.txt"), done}));
  EXPECT_EQ(program.Read("AnnotatedTempGrammar.txt"), "Name\r\nOnset\r\n*CC\t\r\nCoda\t\r\n");
  // The same table as a fresh run on the longer file writes.
  const std::string table = program.Read("InterpretedAnnotatedTempGrammar.txt");
  // A fresh run in another program folder, on the annotation as it now stands, must write a table
  // byte for byte equal to the one rewritten after AddAll.
  TempFolder twin;
  twin.Write("AnnotatedTempGrammar.txt", program.Read("AnnotatedTempGrammar.txt"));
  settings.ProgramFolder = twin.Path();
  RecordingHost fresh;
  RunInterpretation(settings, fresh);
  EXPECT_EQ(table, twin.Read("InterpretedAnnotatedTempGrammar.txt"));
  EXPECT_NE(table.find("\tCoda\t\t 3 \t4\t"), std::string::npos) << table;
}

// A host that answers Add Missing to File, calling atQuestion first, and
// keeps, with each notice, what the annotation file held then.
class AddingHost : public RecordingHost {
 public:
  // annotation_ is the path read back at each notice, so a test can see what the annotation file
  // held when each notice came.
  explicit AddingHost(const std::string& annotation) : annotation_(annotation) {
    missingAnswers = {MissingAnswer::AddAll};
  }
  MissingAnswer AskAboutMissing(const MissingConstraint& missing) override {
    if (atQuestion) atQuestion();
    return RecordingHost::AskAboutMissing(missing);
  }
  void Notice(const std::string& message) override {
    RecordingHost::Notice(message);
    annotationAtNotice.push_back(TempFolder::ReadFile(annotation_));
  }

  std::function<void()> atQuestion;
  std::vector<std::string> annotationAtNotice;

 private:
  std::string annotation_;
};

// Refuses unnamed files, as a file system without O_TMPFILE does, so that
// the new annotation file has a name from the start.
int NoUnnamedFiles(const char* call) {
  // The returned value is the error the attempted call fails with; 0 lets the call go through.
  return std::strcmp(call, "openat O_TMPFILE") == 0 ? EOPNOTSUPP : 0;
}

// An editor saves the annotation file while Add Missing to File makes its
// new one, by renaming its own file over the name or by writing over it in
// place (to another size, as an edit gives). From the moment the step has
// opened the file until the look just before the rename, the save wins: the
// run fails naming the file, the editor's bytes stay exactly as saved, and
// nothing is left beside them. A save before the step opens the file is the
// file that the rows are added to.
TEST_F(RunTest, AnnotationFileSavedDuringAddMissingIsLeftAlone) {
  const std::string path = program / "AnnotatedTempGrammar.txt";
  const std::string saved = "Name\r\nOnset\tedited there\r\n";
  const std::string rows = "*CC\t\r\nCoda\t\r\n";
  const struct Moment {
    const char* name;
    const char* call;  // the save comes just before the first such call
    bool afterSync;    // ... after the new file's data went on disk
    bool kept;         // the step adds the rows to the saved file
  } moments[] = {
      {"before the step opens the file", "open", false, true},
      {"while the step reads the file", "read", false, false},
      {"as the new file goes on disk", "fdatasync", false, false},
      {"just before the rename", "fstatat", true, false},
  };
  // 2 × 2 × 4 = 16 runs: with and without unnamed files, an editor that renames over the file or
  // writes in place, and each of the four moments.
  for (const bool named : {false, true}) {
    for (const bool inPlace : {false, true}) {
      for (const Moment& m : moments) {
        const std::string name = std::string(m.name) + (inPlace ? ", in place" : ", renamed over") +
                                 (named ? ", named files" : "");
        Arrange();
        FailingSystem twin;
        // armed is set at the question, so the reads the run makes for its table never trigger the
        // save. synced notes an fdatasync seen after arming, so the "fstatat" moment fires only at
        // the first fstatat once the data is on disk. hasSaved limits the save to one.
        bool armed = false, synced = false, hasSaved = false;
        twin.OnEveryAttempt([&](const char* call) {
          if (armed && !hasSaved && std::strcmp(call, "fdatasync") == 0) synced = true;
          if (armed && !hasSaved && std::strcmp(call, m.call) == 0 && (synced || !m.afterSync)) {
            hasSaved = true;
            if (inPlace) {
              // saved is 26 bytes against the original 13, so an in-place save changes the size as
              // well as the content.
              program.Write("AnnotatedTempGrammar.txt", saved);
            } else {
              program.Write("editor.tmp", saved);
              std::filesystem::rename(program / "editor.tmp", path);
            }
          }
          // With named set, the O_TMPFILE open is refused, so the step makes its new file under a
          // name from the start; every other call passes.
          return named ? NoUnnamedFiles(call) : 0;
        });
        AddingHost adding(path);
        adding.atQuestion = [&] { armed = true; };
        const RunOutcome outcome = RunInterpretation(settings, adding);
        // Each moment must be reached in every mode; otherwise the case would check a run with no
        // save at all.
        EXPECT_TRUE(hasSaved) << name;
        // Only a save before the file is opened is kept, with the two rows appended to the
        // editor's text. In every later case the run fails, and the saved bytes stand exactly.
        if (m.kept) {
          EXPECT_EQ(outcome.End, RunEnd::Completed) << name;
          EXPECT_EQ(program.Read("AnnotatedTempGrammar.txt"), saved + rows) << name;
        } else {
          EXPECT_EQ(outcome.End, RunEnd::Failed) << name;
          EXPECT_EQ(adding.Failure(), "File changed while it was read: " + path) << name;
          EXPECT_EQ(program.Read("AnnotatedTempGrammar.txt"), saved) << name;
        }
        // Only a completed run records its learner folder; the record is
        // taken away for the next case.
        EXPECT_EQ(program.Listing(),
                  std::string("AnnotatedTempGrammar.txt InterpretedAnnotatedTempGrammar.txt "
                              "LastFileOpened.txt") +
                      (m.kept ? " LastLearnerFolder.txt" : ""))
            << name;
        // Arrange does not remove this file, so it is taken away here before the next case's
        // listing is compared.
        std::filesystem::remove(program / "LastLearnerFolder.txt");
      }
    }
  }
}

// LibreOffice's lock file beside a file says it has the file open: the run
// says so before it writes, and goes on. For the annotation file, before the
// rows are added; for an output, before the first output is written.
TEST_F(RunTest, FilesOpenInLibreOfficeAreNamedBeforeWriting) {
  const std::string annotation = program / "AnnotatedTempGrammar.txt";
  const std::string output = program / "InterpretedAnnotatedTempGrammar.txt";
  EXPECT_EQ(AnnotationOpenInLibreOffice(annotation),
            "LibreOffice has " + annotation +
                " open: it goes on showing the file without the rows added to it now, and saving "
                "it there would remove them. Close it there without saving and open it again.");
  EXPECT_EQ(OutputOpenInLibreOffice(output),
            "LibreOffice has " + output +
                " open: it goes on showing the file as it was before this run, and saving it "
                "there would put that back. Close it there without saving and open it again.");

  const std::string before = "Name\r\nOnset\r\n";
  const std::string after = before + "*CC\t\r\nCoda\t\r\n";
  const std::string annotationLock = ".~lock.AnnotatedTempGrammar.txt#";
  const std::string outputLock = ".~lock.InterpretedAnnotatedTempGrammar.txt#";
  const std::string workbookLock = ".~lock.InterpretedAnnotatedTempGrammar.xlsx#";
  const struct Case {
    const char* name;
    std::vector<std::string> locks;  // beside the files, in the program folder
    std::vector<std::string> open;   // the files named, in the order they are named
  } cases[] = {
      {"none", {}, {}},
      {"annotation file", {annotationLock}, {"AnnotatedTempGrammar.txt"}},
      {"interpreted file", {outputLock}, {"InterpretedAnnotatedTempGrammar.txt"}},
      {"workbook", {workbookLock}, {"InterpretedAnnotatedTempGrammar.xlsx"}},
      {"all three, the outputs first",
       {annotationLock, outputLock, workbookLock},
       {"InterpretedAnnotatedTempGrammar.txt", "InterpretedAnnotatedTempGrammar.xlsx",
        "AnnotatedTempGrammar.txt"}},
      {"other files' locks", {".~lock.Other.txt#", "~lock.AnnotatedTempGrammar.txt#"}, {}},
  };
  // The workbook is turned on so that its lock file is looked for too.
  settings.Workbook = OutputPlace::InProgramFolder();
  for (const Case& c : cases) {
    // A fresh program folder per case keeps one case's lock files from reaching the next.
    TempFolder fresh;
    settings.ProgramFolder = fresh.Path();
    fresh.Write("AnnotatedTempGrammar.txt", before);
    // The lock's content is not what is checked: any ordinary file of the lock name counts.
    for (const std::string& lock : c.locks) fresh.Write(lock, "Someone,host,someone,17.12.2026;");
    std::vector<std::string> notices;
    for (const std::string& name : c.open) {
      notices.push_back(name == "AnnotatedTempGrammar.txt"
                            ? AnnotationOpenInLibreOffice(fresh / name)
                            : OutputOpenInLibreOffice(fresh / name));
    }
    AddingHost adding(fresh / "AnnotatedTempGrammar.txt");
    EXPECT_EQ(RunInterpretation(settings, adding).End, RunEnd::Completed) << c.name;
    // Notices come in a fixed order: the table, then the workbook, then the annotation file. A
    // lock for another name, or one without the leading dot, gives no notice.
    EXPECT_EQ(adding.notices, notices) << c.name;
    // Each was said while the annotation file was still as it was.
    EXPECT_EQ(adding.annotationAtNotice, std::vector<std::string>(notices.size(), before))
        << c.name;
    // A lock does not stop the run: the rows are added in every case.
    EXPECT_EQ(fresh.Read("AnnotatedTempGrammar.txt"), after) << c.name;
  }
}

// The lock file is ".~lock.<name>#" in the file's own folder, and only an
// ordinary file of that name is one.
TEST_F(RunTest, OnlyALockFileSaysLibreOfficeHasTheFileOpen) {
  EXPECT_EQ(LibreOfficeLockPath("/a b/notes.txt"), "/a b/.~lock.notes.txt#");
  // A bare name gets "./" as its folder.
  EXPECT_EQ(LibreOfficeLockPath("notes.txt"), "./.~lock.notes.txt#");
  const std::string annotation = program / "AnnotatedTempGrammar.txt";
  EXPECT_FALSE(LibreOfficeHasOpen(annotation));
  // A folder with the lock's name does not count; the empty ordinary file made below does.
  program.MakeFolder(".~lock.AnnotatedTempGrammar.txt#");
  EXPECT_FALSE(LibreOfficeHasOpen(annotation));
  std::filesystem::remove(program / ".~lock.AnnotatedTempGrammar.txt#");
  program.Write(".~lock.AnnotatedTempGrammar.txt#", "");
  EXPECT_TRUE(LibreOfficeHasOpen(annotation));
}

// A listing of the missing constraints and the questions at the end of a run
// are two readings of one fact: a line's key, matched against the first
// grammar entry of its name.
TEST_F(RunTest, MissingConstraintsAreExactlyWhatTheRunAsksAbout) {
  // The grammar holds " Onset " and "Onset", an entry with an empty name, and "Max IO" with a
  // space inside. Names are trimmed, so both Onset entries appear as "Onset". An annotation line
  // Onset covers only the first of them, which leaves the second listed in every case.
  learner.Write("grammar.txt",
                "h\r\nx\t*CC\t1\t1\r\nx\t Onset \t1\t1\r\nx\tCoda\t1\t1\r\nx\tOnset\t1\t1\r\n"
                "x\t\t1\t1\r\nx\tMax IO\t1\t1\r\n");
  struct Case {
    const char* name;
    const char* annotation;
    std::vector<std::string> missing;
  } cases[] = {
      {"heading names nothing", "Coda\r\nOnset", {"*CC", "Coda", "Onset", "", "Max IO"}},
      {"spaces around the key",
       "h\r\n  Coda  \tOnset\r\n",
       {"*CC", "Onset", "Onset", "", "Max IO"}},
      {"later fields name nothing",
       "h\n*CC\tCoda\tOnset\n",
       {"Onset", "Coda", "Onset", "", "Max IO"}},
      {"a second entry of a name is never named", "h\nOnset\nCoda\n*CC\nMax IO\n\n", {"Onset"}},
      {"a blank line names the empty name",
       "h\n   \n",
       {"*CC", "Onset", "Coda", "Onset", "Max IO"}},
      {"an empty first field names the empty name",
       "h\n \tx\n",
       {"*CC", "Onset", "Coda", "Onset", "Max IO"}},
      {"spaces inside the key stay",
       "h\nMax  IO\nMax IO \n",
       {"*CC", "Onset", "Coda", "Onset", ""}},
      {"lone LF stays inside a line of a CR file",
       "h\r\nCoda\n*CC\r",
       {"*CC", "Onset", "Coda", "Onset", "", "Max IO"}},
      {"byte-order mark before the heading",
       "\xEF\xBB\xBFh\r\nCoda\r\n",
       {"*CC", "Onset", "Onset", "", "Max IO"}},
      {"key cut at the first TAB only",
       "h\nCoda\t\t*CC\n",
       {"*CC", "Onset", "Onset", "", "Max IO"}},
      {"case matters", "h\ncoda\n*cc\n", {"*CC", "Onset", "Coda", "Onset", "", "Max IO"}},
  };
  // For each annotation, the names FindMissingConstraints lists must equal the run's Missing and
  // the questions it asks, in the same order. For example, "h\r\nCoda\n*CC\r" has "Coda\n*CC\r" as
  // one line, whose key matches nothing, so all six entries are listed.
  for (const Case& c : cases) {
    program.Write("AnnotatedTempGrammar.txt", c.annotation);
    RecordingHost listing;
    const std::optional<MissingConstraints> missing = FindMissingConstraints(settings, listing);
    ASSERT_TRUE(missing.has_value()) << c.name;
    EXPECT_EQ(missing->Names, c.missing) << c.name;

    RecordingHost run;
    EXPECT_EQ(RunInterpretation(settings, run).Missing, missing->Names) << c.name;
    std::vector<std::string> expected = {"caption: Working..."};
    for (const std::string& name : missing->Names) {
      expected.push_back(Question(name, "AnnotatedTempGrammar.txt"));
    }
    expected.push_back(done);
    EXPECT_EQ(run.events, expected) << c.name;
  }
}

// Whatever a step throws ends as one failure message, never as an exception
// through the host's event loop.
TEST(ReportingFailures, NothingEscapes) {
  // Each case throws a different kind. FileError gives its own text, bad_alloc gives "Out of
  // memory", a std::exception gives what(), and anything else gives "Unexpected failure".
  // ReportingFailures returns false and logs exactly one failure event.
  struct Case {
    const char* name;
    std::function<void()> step;
    std::string message;
  } cases[] = {
      {"file error", [] { throw FileError(ErrorKind::DiskFull, "/x"); }, "Disk full: /x"},
      {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory"},
      {"standard exception", [] { throw std::runtime_error("random device failed"); },
       "random device failed"},
      {"anything else", [] { throw 42; }, "Unexpected failure"},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    EXPECT_FALSE(ReportingFailures(host, c.step)) << c.name;
    EXPECT_EQ(host.events, (std::vector<std::string>{"fail: " + c.message})) << c.name;
  }
  // A step that returns normally gives true and no event.
  RecordingHost host;
  EXPECT_TRUE(ReportingFailures(host, [] {}));
  EXPECT_TRUE(host.events.empty());
}

// Only "Testing.txt", matched with its case, maps to "InterpretedGrammar.txt". Every other name
// just gets the "Interpreted" prefix, so the empty name gives "Interpreted".
TEST(InterpretedFileName, TestingIsTheOneSpecialName) {
  EXPECT_EQ(InterpretedFileName("Testing.txt"), "InterpretedGrammar.txt");
  EXPECT_EQ(InterpretedFileName("testing.txt"), "Interpretedtesting.txt");
  EXPECT_EQ(InterpretedFileName("AnnotatedTempGrammar.txt"), "InterpretedAnnotatedTempGrammar.txt");
  EXPECT_EQ(InterpretedFileName(""), "Interpreted");
}

// Both Grammar.txt and Testing.txt map to "InterpretedGrammar.txt", so it has two sources.
// "InterpretedTesting.txt" has none, because Testing.txt never maps there. The prefix must match
// with its case, and the Compared prefix is undone like Interpreted.
TEST(InterpretedFileName, AnnotationFileNamesForIsItsInverse) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(AnnotationFileNamesFor("InterpretedGrammar.txt"),
            (Names{"Grammar.txt", "Testing.txt"}));
  EXPECT_EQ(AnnotationFileNamesFor("InterpretedTesting.txt"), Names{});
  EXPECT_EQ(AnnotationFileNamesFor("Interpretednotes.tsv"), Names{"notes.tsv"});
  EXPECT_EQ(AnnotationFileNamesFor("notes.tsv"), Names{});
  EXPECT_EQ(AnnotationFileNamesFor("interpretednotes.tsv"), Names{});
  EXPECT_EQ(AnnotationFileNamesFor("Comparednotes.tsv"), Names{"notes.tsv"});
  // Every name it gives maps back, and every annotation name is among those of its output.
  for (const std::string annotation :
       {"Testing.txt", "Grammar.txt", "testing.txt", "a b.txt", ""}) {
    const std::string output = InterpretedFileName(annotation);
    const Names sources = AnnotationFileNamesFor(output);
    EXPECT_NE(std::find(sources.begin(), sources.end(), annotation), sources.end()) << annotation;
    for (const std::string& source : sources) EXPECT_EQ(InterpretedFileName(source), output);
    EXPECT_EQ(AnnotationFileNamesFor(ComparedFileName(annotation)), Names{annotation});
  }
}

}  // namespace
}  // namespace tessary
