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

bool ComparesRuns(const RunSettings& settings) { return settings.ComparedFolders.size() >= 2; }

std::string TableName(const RunSettings& settings) {
  return ComparesRuns(settings) ? ComparedFileName(settings.AnnotationFileName)
                                : InterpretedFileName(settings.AnnotationFileName);
}

std::string WorkbookName(const RunSettings& settings) {
  return ComparesRuns(settings) ? ComparedWorkbookFileName(settings.AnnotationFileName)
                                : WorkbookFileName(settings.AnnotationFileName);
}

RunPaths PathsFor(const RunSettings& settings) {
  return PathsFor(settings, settings.LearnerFolder);
}

RunPaths PathsFor(const RunSettings& settings, const std::string& folder) {
  RunPaths paths;
  paths.Grammar = JoinPath(folder, "grammar.txt");
  paths.Trace = JoinPath(folder, "programtrace.txt");
  paths.Parameters = JoinPath(folder, "parameters.params");
  paths.Annotation = JoinPath(settings.ProgramFolder, settings.AnnotationFileName);
  if (settings.OutputToStandardOutput) {
    paths.Output = kStandardOutputName;
  } else if (!settings.OutputPath.empty()) {
    paths.Output = settings.OutputPath;
  } else {
    paths.Output = JoinPath(settings.ProgramFolder, TableName(settings));
  }
  paths.Workbook = settings.WorkbookInProgramFolder
                       ? JoinPath(settings.ProgramFolder, WorkbookName(settings))
                       : settings.WorkbookPath;
  paths.LastFileRecord = LastFileRecordPath(settings.ProgramFolder);
  paths.LastLearnerFolderRecord = LastLearnerFolderRecordPath(settings.ProgramFolder);
  return paths;
}

}  // namespace tessary
