#include "run/RunPaths.h"

#include "io/Paths.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"

namespace tessary {

std::string ProgramFolderFile(const std::string& programFolder, const std::string& name) {
  return JoinPath(programFolder, name);
}

std::string LastFileRecordPath(const std::string& programFolder) {
  return ProgramFolderFile(programFolder, kLastFileRecordName);
}

std::string LastLearnerFolderRecordPath(const std::string& programFolder) {
  return ProgramFolderFile(programFolder, kLastLearnerFolderRecordName);
}

RunPaths PathsFor(const RunSettings& settings) {
  RunPaths paths;
  paths.Grammar = JoinPath(settings.LearnerFolder, "grammar.txt");
  paths.Trace = JoinPath(settings.LearnerFolder, "programtrace.txt");
  paths.Parameters = JoinPath(settings.LearnerFolder, "parameters.params");
  paths.Annotation = ProgramFolderFile(settings.ProgramFolder, settings.AnnotationFileName);
  if (settings.OutputToStandardOutput) {
    paths.Output = kStandardOutputName;
  } else if (!settings.OutputPath.empty()) {
    paths.Output = settings.OutputPath;
  } else {
    paths.Output =
        ProgramFolderFile(settings.ProgramFolder, InterpretedFileName(settings.AnnotationFileName));
  }
  paths.Workbook =
      settings.WorkbookInProgramFolder
          ? ProgramFolderFile(settings.ProgramFolder, WorkbookFileName(settings.AnnotationFileName))
          : settings.WorkbookPath;
  paths.LastFileRecord = LastFileRecordPath(settings.ProgramFolder);
  paths.LastLearnerFolderRecord = LastLearnerFolderRecordPath(settings.ProgramFolder);
  return paths;
}

}  // namespace tessary
