// An output that LibreOffice holds open is never replaced under it: the run
// stops before it writes anything. A lock file that no LibreOffice holds to,
// as a crash leaves one, only warns, as does the annotation file's.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StandInLibreOffice.h"
#include "TempFolder.h"
#include "run/LibreOfficeLock.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"
#include "run/RunPaths.h"

namespace tessary {
namespace {

using testing::RecordingHost;
using testing::StandInLibreOffice;
using testing::TempFolder;

constexpr const char* kLock = ",someone,host,17.12.2026 12:00,file:///root/.config/libreoffice/4;";
constexpr const char* kEarlierTable = "the earlier table";
constexpr const char* kEarlierWorkbook = "the earlier workbook";
constexpr const char* kEarlierRecord = "Earlier.txt\r\n";
constexpr const char* kAnnotation = "Name\r\nOnset\r\n";
const std::string kAdvice =
    "Close it in LibreOffice, then press Go again: LibreOffice would go on showing the earlier "
    "file, and saving it there would put that back.";

// Answers the first question with Add Missing to File, after atQuestion.
class AddingHost : public RecordingHost {
 public:
  AddingHost() { missingAnswers = {MissingAnswer::AddAll}; }
  MissingAnswer AskAboutMissing(const MissingConstraint& missing) override {
    if (atQuestion) atQuestion();
    return RecordingHost::AskAboutMissing(missing);
  }
  std::function<void()> atQuestion;
};

class LibreOfficeHoldTest : public ::testing::Test {
 protected:
  LibreOfficeHoldTest() {
    learner.Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\nx\tOnset\t1\t2\r\n");
    learner.Write("programtrace.txt", "all\t-9\r\n");
    learner.Write("parameters.params", "");
    settings.LearnerFolders = {learner.Path()};
    settings.ProgramFolder = program.Path();
    settings.AnnotationFileName = "AnnotatedTempGrammar.txt";
    settings.Workbook = OutputPlace::InProgramFolder();
    program.Write("AnnotatedTempGrammar.txt", kAnnotation);
    program.Write("LastFileOpened.txt", kEarlierRecord);
  }

  // Puts the earlier outputs of paths in place.
  void WriteEarlierOutputs(const RunPaths& paths) const {
    TempFolder::WriteFile(paths.Output, kEarlierTable);
    TempFolder::WriteFile(paths.Workbook, kEarlierWorkbook);
  }

  // The run stopped before it wrote anything, naming held.
  void ExpectStoppedFor(const RunOutcome& outcome, const RecordingHost& stopped,
                        const RunPaths& paths, const std::string& held,
                        const std::string& listing) const {
    EXPECT_EQ(outcome.End, RunEnd::Failed);
    EXPECT_EQ(stopped.Failure(), "Open in LibreOffice: " + held);
    EXPECT_EQ(stopped.advice, std::vector<std::string>{kAdvice});
    EXPECT_EQ(TempFolder::ReadFile(paths.Output), kEarlierTable);
    EXPECT_EQ(TempFolder::ReadFile(paths.Workbook), kEarlierWorkbook);
    EXPECT_EQ(program.Read("LastFileOpened.txt"), kEarlierRecord);
    EXPECT_EQ(program.Read("AnnotatedTempGrammar.txt"), kAnnotation);
    EXPECT_EQ(program.Listing(), listing);
    EXPECT_FALSE(stopped.ranOnce);
  }

  TempFolder learner, program;
  RunSettings settings;
};

// Who holds what, beside which lock files, and what the run does then.
TEST_F(LibreOfficeHoldTest, OnlyAnOutputThatLibreOfficeHoldsStopsTheRun) {
  const RunPaths paths = PathsFor(settings);
  const std::string annotation = paths.Annotation;
  const struct Case {
    const char* name;
    std::string held;                // the file the stand-in holds; "" for no stand-in
    const char* process;             // the stand-in's name
    bool crashed;                    // the stand-in ends before the run, its lock left
    std::vector<std::string> locks;  // the files with a lock file beside them
    std::string stopsFor;            // the output named in the failure; "" to go on
    std::vector<std::string> warned;
  } cases[] = {
      {"workbook held, with its lock",
       paths.Workbook,
       "soffice.bin",
       false,
       {paths.Workbook},
       paths.Workbook,
       {}},
      {"table held, with its lock",
       paths.Output,
       "soffice.bin",
       false,
       {paths.Output},
       paths.Output,
       {}},
      {"both locked, the workbook held",
       paths.Workbook,
       "soffice.bin",
       false,
       {paths.Output, paths.Workbook},
       paths.Workbook,
       {}},
      {"a lock left by a crash",
       paths.Workbook,
       "soffice.bin",
       true,
       {paths.Workbook},
       "",
       {OutputOpenInLibreOffice(paths.Workbook)}},
      {"a lock, LibreOffice holding another file",
       annotation,
       "soffice.bin",
       false,
       {paths.Output},
       "",
       {OutputOpenInLibreOffice(paths.Output)}},
      {"another program holds the workbook", paths.Workbook, "soffice", false, {}, "", {}},
      {"the annotation file held, with its lock",
       annotation,
       "soffice.bin",
       false,
       {annotation},
       "",
       {AnnotationOpenInLibreOffice(annotation)}},
  };
  for (const Case& c : cases) {
    WriteEarlierOutputs(paths);
    for (const std::string& locked : c.locks)
      TempFolder::WriteFile(LibreOfficeLockPath(locked), kLock);
    const std::string listing = program.Listing();
    std::unique_ptr<StandInLibreOffice> standIn;
    if (!c.held.empty()) standIn = std::make_unique<StandInLibreOffice>(c.held, c.process);
    if (c.crashed) standIn->End();
    AddingHost host;
    const RunOutcome outcome = RunInterpretation(settings, host);
    if (!c.stopsFor.empty()) {
      ExpectStoppedFor(outcome, host, paths, c.stopsFor, listing);
      EXPECT_EQ(host.notices, std::vector<std::string>{}) << c.name;
    } else {
      EXPECT_EQ(outcome.End, RunEnd::Completed) << c.name;
      EXPECT_EQ(host.Failure(), "") << c.name;
      EXPECT_EQ(host.notices, c.warned) << c.name;
      EXPECT_EQ(program.Read("InterpretedAnnotatedTempGrammar.txt").substr(0, 11), "Index\tName\t")
          << c.name;
      EXPECT_EQ(program.Read("InterpretedAnnotatedTempGrammar.xlsx").substr(0, 2), "PK") << c.name;
      EXPECT_EQ(program.Read("AnnotatedTempGrammar.txt"), std::string(kAnnotation) + "*CC\t\r\n")
          << c.name;
      // A completed run records its learner folder, which the next case does without.
      EXPECT_TRUE(program.Exists("LastLearnerFolder.txt")) << c.name;
      std::remove((program / "LastLearnerFolder.txt").c_str());
      EXPECT_EQ(program.Listing(), listing) << c.name;
    }
    standIn.reset();
    for (const std::string& locked : c.locks) std::remove(LibreOfficeLockPath(locked).c_str());
    program.Write("AnnotatedTempGrammar.txt", kAnnotation);
    program.Write("LastFileOpened.txt", kEarlierRecord);
  }
}

// LibreOffice opens an output while the run asks about a missing
// constraint: Add Missing to File stops before it adds the rows, and the
// outputs written before the question stay.
TEST_F(LibreOfficeHoldTest, AnOutputOpenedDuringTheQuestionStopsAddMissing) {
  const RunPaths paths = PathsFor(settings);
  AddingHost host;
  std::unique_ptr<StandInLibreOffice> standIn;
  std::string written;
  host.atQuestion = [&] {
    written = program.Read("InterpretedAnnotatedTempGrammar.txt");
    standIn = std::make_unique<StandInLibreOffice>(paths.Output);
    TempFolder::WriteFile(LibreOfficeLockPath(paths.Output), kLock);
  };
  EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed);
  EXPECT_EQ(host.Failure(), "Open in LibreOffice: " + paths.Output);
  EXPECT_EQ(host.advice, std::vector<std::string>{kAdvice});
  EXPECT_EQ(program.Read("InterpretedAnnotatedTempGrammar.txt"), written);
  EXPECT_EQ(program.Read("AnnotatedTempGrammar.txt"), kAnnotation);
  EXPECT_EQ(program.Listing(),
            ".~lock.InterpretedAnnotatedTempGrammar.txt# AnnotatedTempGrammar.txt "
            "InterpretedAnnotatedTempGrammar.txt "
            "InterpretedAnnotatedTempGrammar.xlsx LastFileOpened.txt");
}

// A comparison's table and workbook are held as an interpreted file's are.
TEST_F(LibreOfficeHoldTest, AComparisonsHeldOutputStopsTheRun) {
  TempFolder other;
  other.Write("grammar.txt", "h\r\nx\tOnset\t2\t1\r\n");
  other.Write("programtrace.txt", "all\t-7\r\n");
  other.Write("parameters.params", "");
  settings.LearnerFolders = {learner.Path(), other.Path()};
  const RunPaths paths = PathsFor(settings);
  for (const std::string& held : {paths.Output, paths.Workbook}) {
    WriteEarlierOutputs(paths);
    TempFolder::WriteFile(LibreOfficeLockPath(held), kLock);
    const std::string listing = program.Listing();
    StandInLibreOffice standIn(held);
    AddingHost host;
    ExpectStoppedFor(RunInterpretation(settings, host), host, paths, held, listing);
    std::remove(LibreOfficeLockPath(held).c_str());
  }
}

}  // namespace
}  // namespace tessary
