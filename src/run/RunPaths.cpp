/*
 * Builds every path of a run from its settings alone. ComparesRuns decides, by the count of
 * learner folders, whether the table and workbook take the compared names or the interpreted ones.
 * PathsFor joins the learner files to one folder, the annotation and records to the program
 * folder, and places the table and workbook by their OutputPlace kinds.
 */
#include "run/RunPaths.h"

#include "io/Paths.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"

namespace tessary {

std::string LastFileRecordPath(const std::string& programFolder) {
  return JoinPath(programFolder, kLastFileRecordName);
}

std::string LastLearnerFolderRecordPath(const std::string& programFolder) {
  return JoinPath(programFolder, kLastLearnerFolderRecordName);
}

// Zero or one folder is not a comparison; only two or more are.
bool ComparesRuns(const RunSettings& settings) { return settings.LearnerFolders.size() >= 2; }

std::string TableName(const RunSettings& settings) {
  return ComparesRuns(settings) ? ComparedFileName(settings.AnnotationFileName)
                                : InterpretedFileName(settings.AnnotationFileName);
}

std::string WorkbookName(const RunSettings& settings) {
  return ComparesRuns(settings) ? ComparedWorkbookFileName(settings.AnnotationFileName)
                                : WorkbookFileName(settings.AnnotationFileName);
}

RunPaths PathsFor(const RunSettings& settings) {
  // Without learner folders, the learner files are joined to an empty folder name.
  return PathsFor(
      settings, settings.LearnerFolders.empty() ? std::string() : settings.LearnerFolders.front());
}

RunPaths PathsFor(const RunSettings& settings, const std::string& folder) {
  RunPaths paths;
  paths.Grammar = JoinPath(folder, "grammar.txt");
  paths.Trace = JoinPath(folder, "programtrace.txt");
  paths.Parameters = JoinPath(folder, "parameters.params");
  paths.Annotation = JoinPath(settings.ProgramFolder, settings.AnnotationFileName);
  switch (settings.Table.Where) {
    case OutputPlace::Kind::StandardOutput:
      paths.Output = kStandardOutputName;
      break;
    case OutputPlace::Kind::File:
      paths.Output = settings.Table.Path;
      break;
    // The name follows ComparesRuns: one folder gives InterpretedFileName, two give
    // ComparedFileName, both derived from AnnotationFileName.
    case OutputPlace::Kind::InProgramFolder:
    case OutputPlace::Kind::Nowhere:  // a table always goes somewhere
      paths.Output = JoinPath(settings.ProgramFolder, TableName(settings));
      break;
  }
  // Workbook stays empty when not placed, which callers read as no workbook.
  switch (settings.Workbook.Where) {
    case OutputPlace::Kind::InProgramFolder:
      paths.Workbook = JoinPath(settings.ProgramFolder, WorkbookName(settings));
      break;
    case OutputPlace::Kind::File:
      paths.Workbook = settings.Workbook.Path;
      break;
    case OutputPlace::Kind::StandardOutput:  // a workbook is never streamed
    case OutputPlace::Kind::Nowhere:
      break;
  }
  // Both record paths are filled even when WriteLastFileRecord is false; whether they are written
  // is decided elsewhere.
  paths.LastFileRecord = LastFileRecordPath(settings.ProgramFolder);
  paths.LastLearnerFolderRecord = LastLearnerFolderRecordPath(settings.ProgramFolder);
  return paths;
}

}  // namespace tessary
