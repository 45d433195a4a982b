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
  // the program folder's "LastLearnerFolder.txt"
  std::string LastLearnerFolderRecord;
};

// The program folder's last-file record, which the run writes and the
// window reads at its start.
std::string LastFileRecordPath(const std::string& programFolder);

// The program folder's record of the learner folder of the last completed
// run, which the run writes and the window reads at its start.
std::string LastLearnerFolderRecordPath(const std::string& programFolder);

// Whether settings compare several runs: two or more LearnerFolders.
bool ComparesRuns(const RunSettings& settings);

// The name of the table that a run with settings writes in the program
// folder, InterpretedFileName or ComparedFileName, and of the workbook
// beside it, WorkbookFileName or ComparedWorkbookFileName.
std::string TableName(const RunSettings& settings);
std::string WorkbookName(const RunSettings& settings);

// The paths of a run with settings. The output is kStandardOutputName for a
// table on standard output, the file it names, or the program folder's
// InterpretedFileName (ComparedFileName for a comparison); the workbook is
// the file it names, the program folder's WorkbookFileName (or
// ComparedWorkbookFileName), or empty for none. The learner files are those
// of the first of LearnerFolders (of "" when there is none).
RunPaths PathsFor(const RunSettings& settings);

// PathsFor(settings) with the learner files of folder.
RunPaths PathsFor(const RunSettings& settings, const std::string& folder);

}  // namespace tessary
