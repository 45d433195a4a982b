#include "cli/CliHost.h"

#include <utility>

#include "cli/ProblemLine.h"

namespace tessary::cli {

bool CliHost::ReadAndSetRanOnce() { return std::exchange(ranOnce_, true); }

RunHost::MissingAnswer CliHost::AskAboutMissing(const std::string& warning, const std::string&) {
  if (quiet_) return MissingAnswer::Continue;
  // A grammar can leave hundreds of thousands of constraints unannotated: the
  // warning goes straight into the stream's buffer, with no copy of its own.
  errors_.Write(warning);
  errors_.Write("\n");
  return MissingAnswer::Continue;
}

void CliHost::ReportFailure(const std::string& message) { WriteProblemLine(errors_, message); }

void CliHost::Notice(const std::string& message) { WriteProblemLine(errors_, message); }

}  // namespace tessary::cli
