// The guard that keeps a run's outputs off its inputs and off each other.
#pragma once

#include <string>
#include <vector>

#include "run/RunPaths.h"
#include "run/RunSettings.h"

namespace tessary {

// Refuses, before anything is written, outputs of paths (the last-file
// record when settings write the records, the output, the workbook, the
// learner folder's record) that would
// replace one of inputs or each other: a name like "a/../notes.txt" must not
// turn the user's annotation file into the table. Throws FileError
// "Output would replace an input" against the output.
void RefuseToReplaceInputs(const std::vector<std::string>& inputs, const RunSettings& settings,
                           const RunPaths& paths);

}  // namespace tessary
