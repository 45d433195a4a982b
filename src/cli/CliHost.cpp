#include "cli/CliHost.h"

#include <string_view>
#include <utility>

#include "run/AnnotationCoverage.h"

namespace tessary::cli {

bool CliHost::ReadAndSetRanOnce() { return std::exchange(ranOnce_, true); }

bool CliHost::AskYesNo(const std::string& question) {
  ++missingConstraints_;
  if (quiet_) return true;
  // A grammar can leave hundreds of thousands of constraints unannotated: the
  // warning goes straight into the stream's buffer, with no copy of its own.
  std::string_view warning = question;
  const std::string_view suffix = kContinueQuestion;
  if (warning.size() >= suffix.size() && warning.substr(warning.size() - suffix.size()) == suffix) {
    warning.remove_suffix(suffix.size());
  }
  errors_.Write(warning);
  errors_.Write("\n");
  return true;
}

void CliHost::ReportFailure(const std::string& message) {
  Notice(message);
  failed_ = true;
}

void CliHost::Notice(const std::string& message) {
  errors_.Write("tessary-cli: ");
  errors_.Write(message);
  errors_.Write("\n");
}

}  // namespace tessary::cli
