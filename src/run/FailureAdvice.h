// What to do about a failed run, where its cause is known: one line for the
// host to show after the failure's message.
#pragma once

#include <functional>
#include <string>

#include "io/FileError.h"
#include "run/RunPaths.h"
#include "run/RunSettings.h"

namespace tessary {

// One line of advice on failure, a step of the run with settings and paths:
// a learner folder that is empty, missing, a file, or without the learner's
// files; an annotation file name that is empty, or names no file in the
// program folder; an output that LibreOffice holds open. Empty for any
// other failure. Looks at the learner folder whose file failed to tell
// these apart, so that each compared run is advised as it would be alone.
std::string FailureAdvice(const FileError& failure, const RunSettings& settings,
                          const RunPaths& paths);

// The advice a run's steps give with their failures.
using FailureAdviser = std::function<std::string(const FileError&)>;

}  // namespace tessary
