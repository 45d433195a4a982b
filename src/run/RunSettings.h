// The inputs of one run, taken from the host when the run starts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessary {

// Where a run writes one of its outputs: in the program folder under the
// name the annotation file gives it, to a file of the caller's, to standard
// output as it is made (staging nothing), or not at all.
struct OutputPlace {
  enum class Kind { InProgramFolder, File, StandardOutput, Nowhere };
  Kind Where = Kind::Nowhere;
  std::string Path;  // the file, for File

  static OutputPlace InProgramFolder() { return {Kind::InProgramFolder, {}}; }
  static OutputPlace File(std::string path) { return {Kind::File, std::move(path)}; }
  static OutputPlace StandardOutput() { return {Kind::StandardOutput, {}}; }
  static OutputPlace Nowhere() { return {Kind::Nowhere, {}}; }
  bool IsStandardOutput() const { return Where == Kind::StandardOutput; }
};

struct RunSettings {
  // Each holds grammar.txt, programtrace.txt and parameters.params: one
  // folder is a single run, two or more compare their runs, in this order.
  std::vector<std::string> LearnerFolders;
  std::string AnnotationFileName;  // a file in ProgramFolder; also the basis of the output name
  std::string ProgramFolder;       // holds the annotation file, the output and the record
  // Whether the run rewrites the program folder's records: the last-file
  // record, and after a completed run the learner folder's. The window does,
  // the CLI does not.
  bool WriteLastFileRecord = true;
  // The decimal separator that weights are written with.
  std::string DecimalSeparator = ".";
  // Where the interpreted file (or the comparison) goes.
  OutputPlace Table = OutputPlace::InProgramFolder();
  // Where the workbook of the same table goes; Nowhere for none.
  OutputPlace Workbook = OutputPlace::Nowhere();
};

}  // namespace tessary
