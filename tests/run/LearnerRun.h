// The inputs of a run that writes a large interpreted file: a learner who
// knows one constraint, an annotation that names it on every line, and an
// earlier result that a failed or interrupted run must keep.
#pragma once

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "run/RunSettings.h"

namespace tessary::testing {

// Writes the learner's grammar, trace and parameters into learnerFolder, and
// into program an annotation notes.txt of lines rows and an earlier
// Interpretednotes.txt holding "earlier result". Returns the settings of a
// run over them.
inline RunSettings PrepareLearnerRun(const TempFolder& program, const std::string& learnerFolder,
                                     int lines) {
  std::string annotation = "Name\tGloss\r\n";
  for (int i = 0; i < lines; ++i) annotation += "*CC\tno clusters at all, anywhere\r\n";
  program.Write("notes.txt", annotation);
  program.Write("Interpretednotes.txt", "earlier result");
  std::filesystem::create_directories(learnerFolder);
  TempFolder::WriteFile(learnerFolder + "/grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\n");
  TempFolder::WriteFile(learnerFolder + "/programtrace.txt", "- *CC\t1\t2\t3\tns\r\n");
  TempFolder::WriteFile(learnerFolder + "/parameters.params", "a=1\r\n");
  RunSettings settings;
  settings.LearnerFolder = learnerFolder;
  settings.ProgramFolder = program.Path();
  settings.AnnotationFileName = "notes.txt";
  return settings;
}

}  // namespace tessary::testing
