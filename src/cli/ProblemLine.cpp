/*
 * Writes the prefix, the message and the line end as three separate writes to errors.
 */
#include "cli/ProblemLine.h"

namespace tessary::cli {

void WriteProblemLine(CheckedStream& errors, std::string_view message) {
  errors.Write("tessary-cli: ");
  errors.Write(message);
  errors.Write("\n");
}

}  // namespace tessary::cli
