/*
 * Checks a run's outputs against its inputs and against each other before anything is written,
 * throwing FileError ReplacesInput for the first clash it finds.
 */
#include "run/ReplacedInputs.h"

#include "io/FileError.h"
#include "io/Paths.h"

namespace tessary {

void RefuseToReplaceInputs(const std::vector<std::string>& inputs, const RunSettings& settings,
                           const RunPaths& paths) {
  // The order matters for the last check below, which names the later of two clashing outputs.
  std::vector<std::string> outputs;  // in the order they are written
  if (settings.WriteLastFileRecord) outputs.push_back(paths.LastFileRecord);
  if (!settings.Table.IsStandardOutput()) outputs.push_back(paths.Output);
  if (!paths.Workbook.empty()) outputs.push_back(paths.Workbook);
  if (settings.WriteLastFileRecord) outputs.push_back(paths.LastLearnerFolderRecord);
  for (const std::string& output : outputs) {
    for (const std::string& input : inputs) {
      if (NameSameFile(output, input)) throw FileError(ErrorKind::ReplacesInput, output);
    }
  }
  // A table streamed into its own annotation file would read itself for ever.
  if (settings.Table.IsStandardOutput()) {
    for (const std::string& input : inputs) {
      if (StandardOutputIs(input)) throw FileError(ErrorKind::ReplacesInput, paths.Output);
    }
    // The table already goes to standard output, so a workbook standard output also names would be
    // the same file.
    if (!paths.Workbook.empty() && StandardOutputIs(paths.Workbook)) {
      throw FileError(ErrorKind::ReplacesInput, paths.Workbook);
    }
  }
  // Each pair is checked once; with output and workbook naming one file, the workbook is reported.
  for (size_t later = 1; later < outputs.size(); ++later) {
    for (size_t earlier = 0; earlier < later; ++earlier) {
      if (NameSameFile(outputs[earlier], outputs[later])) {
        throw FileError(ErrorKind::ReplacesInput, outputs[later]);
      }
    }
  }
}

}  // namespace tessary
