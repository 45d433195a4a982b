// The run: one press of the button, from the last-file record to the completion caption.
#pragma once

#include <string>

#include "run/AnnotationCoverage.h"
#include "run/FailureAdvice.h"
#include "run/RunHost.h"
#include "run/RunPaths.h"
#include "run/RunSettings.h"
#include "text/NameList.h"

namespace tessary {

// "Done.  The output file is in this folder, <folder>, entitled <outputName>.  Click this button
// again to exit.": folder is the program folder, where the output is; a
// folder of "." is left out, with its comma.
std::string CompletionCaption(const std::string& outputName, const std::string& folder);

// How a run ended.
enum class RunEnd {
  Completed,  // the interpreted file is written and the completion caption shown
  Declined,   // a question was answered Stop; the host has ended the program
  Failed,     // a step failed; the host has reported it, and RanOnce is clear again
  Exited,     // the host had run once already; it has ended the program, no file touched
};

// A file that a run wrote: its path, and its name in the program folder
// for a file written there (its path for one written elsewhere), which the
// window and the page show it by.
struct WrittenFile {
  std::string Path;
  std::string Name;
};

struct RunOutcome {
  RunEnd End = RunEnd::Failed;
  // The outputs, once the run has written them: the table (the interpreted
  // file or the comparison; its Path kStandardOutputName on standard output)
  // and its workbook. Empty where the run wrote none.
  WrittenFile Table;
  WrittenFile Workbook;
  // The constraints the run warned about, missing from the annotation file,
  // in table order.
  NameList Missing;
};

// Runs once per start of the host: a second call ends the program without
// touching any file. Otherwise rewrites the last-file record (when the
// settings ask for it), reads the learner's grammar and trace files, writes
// the interpreted file, asks about unannotated constraints (when the user asks
// for them to be added: adds them to the annotation file, as --missing lists
// them, and writes the interpreted file again), records the learner folder
// (when the settings ask for the records) and shows the completion caption.
// The first failure is reported through the host with its advice
// (FailureAdvice), and RanOnce is cleared, so that a failed run does not
// count as the one run; nothing is thrown. Returns how the run ended.
RunOutcome RunInterpretation(const RunSettings& settings, RunHost& host);

}  // namespace tessary
