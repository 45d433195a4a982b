// The paths of a run: each is its folder as typed, "/", its name, and the
// output and the workbook go where the settings send them.
#include <gtest/gtest.h>

#include <string>

#include "run/RunPaths.h"

namespace tessary {
namespace {

// Four cases show that folders and names are joined with one "/" and never tidied: "/l/" gives
// "/l//grammar.txt", an empty learner folder gives "/grammar.txt", and an empty annotation name
// under "/" gives "//" and "//Interpreted". The output is "Interpreted" before the annotation
// name, except for "Testing.txt", whose output is "InterpretedGrammar.txt".
TEST(RunPaths, FoldersAndNamesAreJoinedAsTyped) {
  const struct {
    const char* learner;
    const char* annotation;
    const char* program;
    RunPaths expected;
  } cases[] = {
      {"/l",
       "notes.txt",
       "/p",
       {"/l/grammar.txt", "/l/programtrace.txt", "/l/parameters.params", "/p/notes.txt",
        "/p/Interpretednotes.txt", "", "/p/LastFileOpened.txt", "/p/LastLearnerFolder.txt"}},
      {"/l/",
       "Testing.txt",
       "/p",
       {"/l//grammar.txt", "/l//programtrace.txt", "/l//parameters.params", "/p/Testing.txt",
        "/p/InterpretedGrammar.txt", "", "/p/LastFileOpened.txt", "/p/LastLearnerFolder.txt"}},
      {"C:\\l\\",
       "",
       "/",
       {"C:\\l\\/grammar.txt", "C:\\l\\/programtrace.txt", "C:\\l\\/parameters.params", "//",
        "//Interpreted", "", "//LastFileOpened.txt", "//LastLearnerFolder.txt"}},
      {"",
       " a b /../c.txt",
       "p q",
       {"/grammar.txt", "/programtrace.txt", "/parameters.params", "p q/ a b /../c.txt",
        "p q/Interpreted a b /../c.txt", "", "p q/LastFileOpened.txt",
        "p q/LastLearnerFolder.txt"}},
  };
  // Each case gives a single learner folder and keeps the default output places, so the workbook
  // path is expected to be empty.
  for (const auto& c : cases) {
    RunSettings settings;
    settings.LearnerFolders = {c.learner};
    settings.AnnotationFileName = c.annotation;
    settings.ProgramFolder = c.program;
    const RunPaths paths = PathsFor(settings);
    EXPECT_EQ(paths.Grammar, c.expected.Grammar);
    EXPECT_EQ(paths.Trace, c.expected.Trace);
    EXPECT_EQ(paths.Parameters, c.expected.Parameters);
    EXPECT_EQ(paths.Annotation, c.expected.Annotation);
    EXPECT_EQ(paths.Output, c.expected.Output);
    EXPECT_EQ(paths.Workbook, c.expected.Workbook);
    EXPECT_EQ(paths.LastFileRecord, c.expected.LastFileRecord);
    // The record paths must match the standalone helpers as well, so PathsFor and the code that
    // calls those helpers name the same files.
    EXPECT_EQ(paths.LastFileRecord, LastFileRecordPath(c.program));
    EXPECT_EQ(paths.LastLearnerFolderRecord, c.expected.LastLearnerFolderRecord);
    EXPECT_EQ(paths.LastLearnerFolderRecord, LastLearnerFolderRecordPath(c.program));
  }
}

// A table sent to standard output is reported as the literal text "standard output". A workbook in
// the program folder follows the annotation name, "/p/Interpretednotes.xlsx", even when the table
// goes to a file of its own.
TEST(RunPaths, OutputAndWorkbookGoWhereTheSettingsSendThem) {
  const struct {
    OutputPlace table;
    OutputPlace workbook;
    const char* output;
    const char* workbookPath;
  } cases[] = {
      {OutputPlace::InProgramFolder(), OutputPlace::Nowhere(), "/p/Interpretednotes.txt", ""},
      {OutputPlace::File("out/table.tsv"), OutputPlace::Nowhere(), "out/table.tsv", ""},
      {OutputPlace::StandardOutput(), OutputPlace::File("book.xlsx"), "standard output",
       "book.xlsx"},
      {OutputPlace::InProgramFolder(), OutputPlace::InProgramFolder(), "/p/Interpretednotes.txt",
       "/p/Interpretednotes.xlsx"},
      {OutputPlace::File("out/table.tsv"), OutputPlace::InProgramFolder(), "out/table.tsv",
       "/p/Interpretednotes.xlsx"},
  };
  for (const auto& c : cases) {
    RunSettings settings;
    settings.LearnerFolders = {"/l"};
    settings.AnnotationFileName = "notes.txt";
    settings.ProgramFolder = "/p";
    settings.Table = c.table;
    settings.Workbook = c.workbook;
    const RunPaths paths = PathsFor(settings);
    // Streaming the expected value names the failing case, since the cases have no labels.
    EXPECT_EQ(paths.Output, c.output) << c.output;
    EXPECT_EQ(paths.Workbook, c.workbookPath) << c.workbookPath;
  }
}

}  // namespace
}  // namespace tessary
