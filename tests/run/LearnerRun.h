// A learner run for tests: the learner's three files, the inputs of a run
// that writes a large interpreted file, and what a run's failure says.
#pragma once

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"
#include "run/RunSettings.h"

namespace tessary::testing {

// Writes the learner's grammar, trace and parameters into learnerFolder,
// which must exist: a learner who selected and traced one constraint, *CC.
inline void WriteLearnerFiles(const std::string& learnerFolder) {
  TempFolder::WriteFile(learnerFolder + "/grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\n");
  TempFolder::WriteFile(learnerFolder + "/programtrace.txt", "- *CC\t1\t2\t3\tns\r\n");
  TempFolder::WriteFile(learnerFolder + "/parameters.params", "a=1\r\n");
}

// Writes the learner's files (WriteLearnerFiles) into learnerFolder, made
// where missing, and into program an annotation notes.txt of lines rows
// naming *CC and an earlier Interpretednotes.txt holding "earlier result".
// Returns the settings of a run over them.
inline RunSettings PrepareLearnerRun(const TempFolder& program, const std::string& learnerFolder,
                                     int lines) {
  std::string annotation = "Name\tGloss\r\n";
  for (int i = 0; i < lines; ++i) annotation += "*CC\tno clusters at all, anywhere\r\n";
  program.Write("notes.txt", annotation);
  program.Write("Interpretednotes.txt", "earlier result");
  std::filesystem::create_directories(learnerFolder);
  WriteLearnerFiles(learnerFolder);
  RunSettings settings;
  settings.LearnerFolders = {learnerFolder};
  settings.ProgramFolder = program.Path();
  settings.AnnotationFileName = "notes.txt";
  return settings;
}

// The failure message of a run of settings, or nothing when none failed.
inline std::string FailureOfRun(const RunSettings& settings) {
  RecordingHost host;
  RunInterpretation(settings, host);
  return host.Failure();
}

}  // namespace tessary::testing
