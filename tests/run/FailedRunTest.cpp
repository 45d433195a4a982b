// A failed run: its message and the line of advice after it, and a host left
// ready to run again; only a completed run records its learner folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "run/LearnerRun.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"

namespace tessary {
namespace {

using testing::RecordingHost;
using testing::TempFolder;

// Each test starts from a complete learner folder and an annotation file that lists *CC, in two
// separate temporary folders, so a test that breaks one input sees the failure that input alone
// causes.
class FailedRunTest : public ::testing::Test {
 protected:
  FailedRunTest() {
    settings.LearnerFolders = {learner.Path()};
    settings.ProgramFolder = program.Path();
    settings.AnnotationFileName = "notes.txt";
    // The learner files name *CC, which the annotation file lists, so the unchanged settings
    // complete without asking about a missing constraint.
    testing::WriteLearnerFiles(learner.Path());
    program.Write("notes.txt", "Name\r\n*CC\r\n");
  }

  TempFolder learner, program;
  // Cases change these settings and then restore them, so every case starts from the same run.
  RunSettings settings;
};

TEST_F(FailedRunTest, AdviceFollowsTheMessageWhereTheCauseIsKnown) {
  const std::string L = learner.Path();
  const std::string P = program.Path();
  // arrange breaks one input; message is the failure the host records, and advice is the single
  // line that follows it, empty where the cause is not known.
  const struct {
    const char* name;
    std::function<void()> arrange;
    std::string message;
    std::string advice;
  } cases[] = {
      {"a file chosen as the learner folder",
       [&] { settings.LearnerFolders = {L + "/grammar.txt"}; },
       "Path not found: " + L + "/grammar.txt/grammar.txt",
       L + "/grammar.txt is a file: choose the folder that holds grammar.txt."},
      {"a learner folder that does not exist", [&] { settings.LearnerFolders = {"C:\\Dorran2"}; },
       "Path not found: C:\\Dorran2/grammar.txt",
       "C:\\Dorran2 does not exist: choose the folder that holds grammar.txt."},
      {"an empty learner folder box", [&] { settings.LearnerFolders = {""}; },
       "File not found: /grammar.txt",
       "The learner folder is not given: choose the folder that holds grammar.txt."},
      {"a folder without the learner's files", [&] { settings.LearnerFolders = {P}; },
       "File not found: " + P + "/grammar.txt",
       P + " has no grammar.txt: choose the folder where the learner ran, which holds "
           "grammar.txt, programtrace.txt and parameters.params."},
      {"a learner that has not finished",
       [&] { std::filesystem::remove(learner / "programtrace.txt"); },
       "File not found: " + L + "/programtrace.txt",
       L + " has no programtrace.txt: choose the folder where the learner ran, which holds "
           "grammar.txt, programtrace.txt and parameters.params."},
      {"an empty annotation file box", [&] { settings.AnnotationFileName = ""; },
       "Path/File access error: " + P + "/",
       "The annotation file is not named: give the name of a file in the program folder, " + P +
           "."},
      {"an annotation file not in the program folder",
       [&] { settings.AnnotationFileName = "elsewhere.txt"; },
       "File not found: " + P + "/elsewhere.txt",
       "The annotation file must be in the program folder, " + P +
           ": copy it there, or correct its name."},
      {"an annotation file typed as a path elsewhere",
       [&] { settings.AnnotationFileName = L + "/notes.txt"; },
       "Path not found: " + P + "/Interpreted" + L + "/notes.txt",
       "The annotation file must be in the program folder, " + P +
           ": copy it there, and give its name alone."},
      {"an empty grammar file: no advice", [&] { learner.Write("grammar.txt", ""); },
       "Input past end of file: " + L + "/grammar.txt", ""},
      {"a grammar file that is a folder: no advice",
       [&] {
         // A folder stands where grammar.txt was, so opening it gives an access error rather than
         // "not found", and no advice follows.
         std::filesystem::remove(learner / "grammar.txt");
         learner.MakeFolder("grammar.txt");
       },
       "Path/File access error: " + L + "/grammar.txt", ""},
  };
  // Each case begins from the same base: the settings are copied before arrange and put back after
  // it, and the learner files are written again.
  for (const auto& c : cases) {
    const RunSettings original = settings;
    c.arrange();
    RecordingHost host;
    EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed) << c.name;
    EXPECT_EQ(host.Failure(), c.message) << c.name;
    // The host records exactly one advice line per failure, even when that line is empty, so the
    // expected value is a one-element vector.
    EXPECT_EQ(host.advice, std::vector<std::string>{c.advice}) << c.name;
    settings = original;
    // remove_all, not remove, because one case leaves a folder named grammar.txt; the files are
    // then all rewritten, undoing a removed programtrace.txt or an emptied grammar.
    std::filesystem::remove_all(learner / "grammar.txt");
    testing::WriteLearnerFiles(learner.Path());
  }
}

// A learner folder that fails a comparison, first or after a good one, gets
// the message and the advice it gets alone.
TEST_F(FailedRunTest, ComparedFolderGetsTheAdviceItGetsAlone) {
  // A second, complete learner folder, so each comparison below can fail only because of the
  // case's folder.
  TempFolder other;
  testing::WriteLearnerFiles(other.Path());
  const std::string L = learner.Path();
  const struct {
    const char* name;
    std::string folder;
    std::function<void()> arrange;
  } cases[] = {
      {"a file chosen as the learner folder", L + "/grammar.txt", [] {}},
      {"a learner folder that does not exist", L + "/typo", [] {}},
      {"an empty learner folder", "", [] {}},
      {"a folder without the learner's files", program.Path(), [] {}},
      {"a learner that has not finished", L,
       [&] { std::filesystem::remove(learner / "programtrace.txt"); }},
      {"a learner without parameters", L,
       [&] { std::filesystem::remove(learner / "parameters.params"); }},
      {"an empty grammar file: no advice", L, [&] { learner.Write("grammar.txt", ""); }},
  };
  // The folder is first run alone, and its failure and advice become what the comparison must
  // give, whether that folder comes first or second.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    RunSettings alone = settings;
    alone.LearnerFolders = {c.folder};
    RecordingHost aloneHost;
    ASSERT_EQ(RunInterpretation(alone, aloneHost).End, RunEnd::Failed);
    for (const auto& folders : {std::vector<std::string>{c.folder, other.Path()},
                                std::vector<std::string>{other.Path(), c.folder}}) {
      RunSettings compared = settings;
      compared.LearnerFolders = folders;
      RecordingHost host;
      EXPECT_EQ(RunInterpretation(compared, host).End, RunEnd::Failed);
      EXPECT_EQ(host.Failure(), aloneHost.Failure());
      EXPECT_EQ(host.advice, aloneHost.advice);
    }
    // Undoes what arrange removed or emptied; the cases whose folder is not L change no file.
    testing::WriteLearnerFiles(L);
  }
}

// ranOnce is set only by a completed run; once it is set, the same host's next run ends as Exited
// rather than running again.
TEST_F(FailedRunTest, FailedRunDoesNotCountAsTheOneRun) {
  RecordingHost host;
  settings.LearnerFolders = {learner / "typo"};
  EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed);
  EXPECT_FALSE(host.ranOnce);
  // Mended, the same host runs again and completes; then it has run once.
  settings.LearnerFolders = {learner.Path()};
  EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Completed);
  EXPECT_TRUE(host.ranOnce);
  EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Exited);
}

// A failed run and a declined run both leave the earlier record as it was; only the completed run
// replaces it.
TEST_F(FailedRunTest, OnlyACompletedRunRecordsItsLearnerFolder) {
  program.Write("LastLearnerFolder.txt", "earlier\r\n");
  const std::string typo = learner / "typo";
  settings.LearnerFolders = {typo};
  RecordingHost failing;
  // The outcome is not checked here: the folder is missing, so the run fails, and only the record
  // matters.
  RunInterpretation(settings, failing);
  EXPECT_EQ(program.Read("LastLearnerFolder.txt"), "earlier\r\n");

  program.Write("notes.txt", "Name\r\n");  // so that the run asks about *CC
  settings.LearnerFolders = {learner.Path()};
  RecordingHost declining;
  declining.answers = {false};
  EXPECT_EQ(RunInterpretation(settings, declining).End, RunEnd::Declined);
  EXPECT_EQ(program.Read("LastLearnerFolder.txt"), "earlier\r\n");

  // Its bytes as they are, whatever their encoding.
  const std::string latin1 = learner / "dossier \xE9t\xE9";
  learner.MakeFolder("dossier \xE9t\xE9");
  for (const char* name : {"grammar.txt", "programtrace.txt", "parameters.params"}) {
    std::filesystem::copy_file(learner / name, latin1 + "/" + name);
  }
  settings.LearnerFolders = {latin1};
  RecordingHost completing;
  EXPECT_EQ(RunInterpretation(settings, completing).End, RunEnd::Completed);
  EXPECT_EQ(program.Read("LastLearnerFolder.txt"), latin1 + "\r\n");
}

// A folder standing in the record's place makes the write fail, so the run fails and ranOnce stays
// false: the record is written before the run counts as completed.
TEST_F(FailedRunTest, LearnerFolderRecordThatCannotBeWrittenFailsTheRun) {
  program.MakeFolder("LastLearnerFolder.txt");
  RecordingHost host;
  EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed);
  EXPECT_EQ(host.Failure(), "Path/File access error: " + (program / "LastLearnerFolder.txt"));
  EXPECT_FALSE(host.ranOnce);
}

// The annotation file has the record's name; the run refuses it rather than overwrite it, so its
// contents stay as written.
TEST_F(FailedRunTest, AnnotationNamedAsTheLearnerFolderRecordIsRefused) {
  program.Write("LastLearnerFolder.txt", "Name\r\n*CC\r\n");
  settings.AnnotationFileName = "LastLearnerFolder.txt";
  RecordingHost host;
  EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed);
  EXPECT_EQ(host.Failure(),
            "Output would replace an input: " + (program / "LastLearnerFolder.txt"));
  EXPECT_EQ(program.Read("LastLearnerFolder.txt"), "Name\r\n*CC\r\n");
}

// With WriteLastFileRecord off, a completed run creates no record at all.
TEST_F(FailedRunTest, RunWithoutRecordsLeavesTheLearnerFolderUnrecorded) {
  settings.WriteLastFileRecord = false;
  RecordingHost host;
  EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Completed);
  EXPECT_FALSE(program.Exists("LastLearnerFolder.txt"));
}

// A learner folder or annotation name holding a NUL byte names no file: the
// run fails naming it, and never reads or writes the file that the bytes
// before the NUL name (here a complete learner folder and an annotation file).
TEST_F(FailedRunTest, NameHoldingANulIsRefusedAndItsCutPathNeverUsed) {
  // A one-byte string holding NUL, to splice into names; the failure message shows it as <NUL>.
  const std::string nul(1, '\0');
  const std::string L = learner.Path();
  const std::string P = program.Path();
  // A complete learner folder and an annotation file named "planted" stand at the paths that
  // cutting each name at its NUL would give, so any use of a cut path would show up as a run that
  // completes or as a new output.
  learner.MakeFolder("planted");
  testing::WriteLearnerFiles(learner / "planted");
  program.Write("planted", "Name\r\n*CC\r\n");
  const std::string plantedFolder = learner / ("planted" + nul + "learner");
  const struct {
    const char* name;
    std::function<void()> arrange;
    std::string message;
    // The learner-folder cases expect the record to hold the annotation name notes.txt, while the
    // annotation-name case keeps the earlier.txt written before the run.
    std::string record;  // LastFileOpened.txt afterwards
  } cases[] = {
      {"a learner folder", [&] { settings.LearnerFolders = {plantedFolder}; },
       "Name holds a NUL byte: " + L + "/planted<NUL>learner/grammar.txt", "notes.txt\r\n"},
      {"one of the runs compared",
       [&] {
         settings.LearnerFolders = {L, plantedFolder};
       },
       "Name holds a NUL byte: " + L + "/planted<NUL>learner/grammar.txt", "notes.txt\r\n"},
      {"an annotation file name",
       [&] { settings.AnnotationFileName = "planted" + nul + "notes.txt"; },
       "Name holds a NUL byte: planted<NUL>notes.txt", "earlier.txt\r\n"},
  };
  // With a workbook requested in the program folder, a workbook written by mistake would show up
  // in the listing.
  settings.Workbook = OutputPlace::InProgramFolder();
  for (const auto& c : cases) {
    const RunSettings original = settings;
    // The record and an earlier result are reset before each case, so any write the failed run
    // makes can be seen.
    program.Write("LastFileOpened.txt", "earlier.txt\r\n");
    program.Write("Interpretednotes.txt", "earlier result");
    c.arrange();
    RecordingHost host;
    EXPECT_EQ(RunInterpretation(settings, host).End, RunEnd::Failed) << c.name;
    EXPECT_EQ(host.Failure(), c.message) << c.name;
    EXPECT_EQ(host.advice, std::vector<std::string>{""}) << c.name;
    // Only the files present before the run: no workbook and no result named from the cut name.
    EXPECT_EQ(program.Listing(), "Interpretednotes.txt LastFileOpened.txt notes.txt planted")
        << c.name;
    EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier result") << c.name;
    EXPECT_EQ(program.Read("LastFileOpened.txt"), c.record) << c.name;
    // The learner folder is unchanged as well; planted is the only extra entry, written by the
    // test.
    EXPECT_EQ(learner.Listing(), "grammar.txt parameters.params planted programtrace.txt")
        << c.name;
    settings = original;
  }
}

}  // namespace
}  // namespace tessary
