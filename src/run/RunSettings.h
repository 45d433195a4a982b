// The inputs of one run, taken from the host when the run starts.
#pragma once

#include <string>
#include <vector>

namespace tessary {

struct RunSettings {
  std::string LearnerFolder;  // holds grammar.txt, programtrace.txt, parameters.params
  // Two or more learner folders compares their runs, in this order, instead;
  // LearnerFolder is then not used.
  std::vector<std::string> ComparedFolders;
  std::string AnnotationFileName;  // a file in ProgramFolder; also the basis of the output name
  std::string ProgramFolder;       // holds the annotation file, the output and the record
  // Whether the run rewrites the program folder's records: the last-file
  // record, and after a completed run the learner folder's. The window does,
  // the CLI does not.
  bool WriteLastFileRecord = true;
  // The decimal separator that weights are written with.
  std::string DecimalSeparator = ".";
  // Where the interpreted file goes; empty for the program folder's InterpretedFileName.
  std::string OutputPath;
  // Writes the table to standard output as it is made, staging nothing;
  // OutputPath is then ignored.
  bool OutputToStandardOutput = false;
  // Where the workbook of the same table goes; empty for none.
  std::string WorkbookPath;
  // Writes the workbook beside the interpreted file, as the program folder's
  // WorkbookFileName; WorkbookPath is then ignored.
  bool WorkbookInProgramFolder = false;
};

}  // namespace tessary
