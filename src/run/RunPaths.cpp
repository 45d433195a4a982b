#include "run/RunPaths.h"

#include "io/Paths.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"

namespace tessary {

std::string LastFileRecordPath(const std::string& programFolder) {
  return JoinPath(programFolder, kLastFileRecordName);
}

RunPaths PathsFor(const RunSettings& settings) {
  RunPaths paths;
  paths.Grammar = JoinPath(settings.LearnerFolder, "grammar.txt");
  paths.Trace = JoinPath(settings.LearnerFolder, "programtrace.txt");
  paths.Parameters = JoinPath(settings.LearnerFolder, "parameters.params");
  paths.Annotation = JoinPath(settings.ProgramFolder, settings.AnnotationFileName);
  if (settings.OutputToStandardOutput) {
    paths.Output = kStandardOutputName;
  } else if (!settings.OutputPath.empty()) {
    paths.Output = settings.OutputPath;
  } else {
    paths.Output =
        JoinPath(settings.ProgramFolder, InterpretedFileName(settings.AnnotationFileName));
  }
  paths.Workbook =
      settings.WorkbookInProgramFolder
          ? JoinPath(settings.ProgramFolder, WorkbookFileName(settings.AnnotationFileName))
          : settings.WorkbookPath;
  paths.LastFileRecord = LastFileRecordPath(settings.ProgramFolder);
  return paths;
}

}  // namespace tessary
