// The line in which tessary-cli reports a problem of its own on standard
// error, so that a script can tell it from the run's warnings.
#pragma once

#include <string_view>

#include "cli/CheckedStream.h"

namespace tessary::cli {

// Writes "tessary-cli: <message>" and a line end to errors.
void WriteProblemLine(CheckedStream& errors, std::string_view message);

}  // namespace tessary::cli
