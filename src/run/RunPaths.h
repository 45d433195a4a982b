// Every file a run reads or writes, each path formed once from the run's
// settings: a folder, "/", a name, with no other normalisation.
#pragma once

#include <string>

#include "run/RunSettings.h"

namespace tessary {

// What failures of the table written to standard output name as their file.
inline constexpr const char* kStandardOutputName = "standard output";

struct RunPaths {
  std::string Grammar;         // LearnerFolder + "/grammar.txt"
  std::string Trace;           // LearnerFolder + "/programtrace.txt"
  std::string Parameters;      // LearnerFolder + "/parameters.params"
  std::string Annotation;      // the program folder's AnnotationFileName
  std::string Output;          // the interpreted file; kStandardOutputName on standard output
  std::string Workbook;        // the workbook of the same table; empty for none
  std::string LastFileRecord;  // the program folder's "LastFileOpened.txt"
};

// The program folder's last-file record, which the run writes and the
// window reads at its start.
std::string LastFileRecordPath(const std::string& programFolder);

// The paths of a run with settings. The output is kStandardOutputName when
// the table goes to standard output, else OutputPath when it is set, else the
// program folder's InterpretedFileName; the workbook is the program folder's
// WorkbookFileName when WorkbookInProgramFolder is set, else WorkbookPath.
RunPaths PathsFor(const RunSettings& settings);

}  // namespace tessary
