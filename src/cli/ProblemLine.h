// The line in which tessary-cli reports a problem of its own on standard
// error, so that a script can tell it from the run's warnings.
#pragma once

#include <string_view>

#include "io/CheckedOutput.h"

namespace tessary::cli {

// Writes "tessary-cli: <message>" and a line end to errors.
void WriteProblemLine(CheckedOutput& errors, std::string_view message);

}  // namespace tessary::cli
