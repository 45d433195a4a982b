#include "cli/CliHost.h"

#include <utility>

#include "cli/ProblemLine.h"
#include "run/AnnotationCoverage.h"

namespace tessary::cli {

bool CliHost::ReadAndSetRanOnce() { return std::exchange(ranOnce_, true); }

RunHost::MissingAnswer CliHost::AskAboutMissing(const std::string& warning, const std::string&) {
  if (quiet_) return MissingAnswer::Continue;
  errors_.Write(warning);
  errors_.Write("\n");
  return MissingAnswer::Continue;
}

RunHost::MissingAnswer CliHost::AskAboutMissingConstraint(std::string_view name,
                                                          std::string_view annotationFileName) {
  if (quiet_) return MissingAnswer::Continue;
  // A grammar can leave hundreds of thousands of constraints unannotated:
  // each warning is written in its pieces, straight into the stream's buffer.
  static constexpr std::string_view kEndAndLine = ".\n";
  static_assert(kEndAndLine.substr(0, kWarningEnd.size()) == kWarningEnd);
  errors_.Write({kWarningBeforeName, name, kWarningBeforeFile, annotationFileName, kEndAndLine});
  return MissingAnswer::Continue;
}

void CliHost::ReportFailure(const std::string& message) { WriteProblemLine(errors_, message); }

void CliHost::Notice(const std::string& message) { WriteProblemLine(errors_, message); }

}  // namespace tessary::cli
