// The page's entry points, called by its worker script after it has put the
// chosen files into the module's own file system: the learner folder's files
// under their folder's name, the annotation file in the working folder, which
// is the run's program folder and receives the outputs.

#include <emscripten.h>

#include <string>
#include <vector>

#include "PageHost.h"
#include "io/FileError.h"
#include "run/RunInterpretation.h"
#include "run/RunPaths.h"

namespace {

// The text a name function returns, kept until its next call.
std::string returned;

// The learner folders of the next run, in the order the page gives them.
std::vector<std::string> learnerFolders;

// The settings of a run of the learner folders added: annotationFileName as
// chosen, the workbook beside the table, weights written with the
// browser's decimalSeparator.
tessary::RunSettings PageSettings(const char* annotationFileName, const char* decimalSeparator) {
  tessary::RunSettings settings;
  settings.LearnerFolders = learnerFolders;
  settings.AnnotationFileName = annotationFileName;
  settings.ProgramFolder = ".";
  // The page remembers the name itself, in the browser's storage.
  settings.WriteLastFileRecord = false;
  settings.Workbook = tessary::OutputPlace::InProgramFolder();
  settings.DecimalSeparator = decimalSeparator;
  return settings;
}

}  // namespace

extern "C" {

// Adds a learner folder to the next run; two or more compare their runs.
EMSCRIPTEN_KEEPALIVE void tessary_page_add_learner_folder(const char* folder) {
  learnerFolders.emplace_back(folder);
}

// The run of one press of Go, as the window makes it (PageSettings).
// Returns how it ended (RunEnd's order: 0 completed, 1 declined, 2 failed,
// 3 exited).
EMSCRIPTEN_KEEPALIVE int tessary_page_run(const char* annotationFileName,
                                          const char* decimalSeparator) {
  tessary::web::PageHost host;
  return static_cast<int>(
      tessary::RunInterpretation(PageSettings(annotationFileName, decimalSeparator), host).End);
}

// The names in the working folder that the next run gives its outputs, the
// interpreted file and its workbook, or the comparison and its workbook.
// Asked before the run: while it waits for an answer the core cannot be
// called into, and the page keeps the outputs of that moment.
EMSCRIPTEN_KEEPALIVE const char* tessary_page_table_name(const char* annotationFileName) {
  returned = tessary::TableName(PageSettings(annotationFileName, "."));
  return returned.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tessary_page_workbook_name(const char* annotationFileName) {
  returned = tessary::WorkbookName(PageSettings(annotationFileName, "."));
  return returned.c_str();
}

// The message of the refusal to write an output over an input at path, for
// the page's own writes into a folder the user granted.
EMSCRIPTEN_KEEPALIVE const char* tessary_page_replaces_input(const char* path) {
  returned = tessary::FileError(tessary::ErrorKind::ReplacesInput, path).what();
  return returned.c_str();
}

}  // extern "C"
