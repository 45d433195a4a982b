#include "cli/CliHost.h"

#include <cstring>
#include <utility>

#include "cli/ProblemLine.h"
#include "io/ShortCopy.h"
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
  // each warning is copied straight into the stream's buffer, in three pieces.
  if (warningTail_.empty() || annotationFileName.size() != warningFile_.size() ||
      !SameShort(annotationFileName.data(), warningFile_.data(), warningFile_.size())) {
    warningFile_.assign(annotationFileName);
    warningTail_.assign(kWarningBeforeFile);
    warningTail_ += annotationFileName;
    warningTail_ += kWarningEnd;
    warningTail_ += '\n';
  }
  const size_t size = kWarningBeforeName.size() + name.size() + warningTail_.size();
  if (char* p = errors_.Reserve(size)) {
    std::memcpy(p, kWarningBeforeName.data(), kWarningBeforeName.size());  // a fixed size: no call
    p = CopyShort(p + kWarningBeforeName.size(), name);
    std::memcpy(p, warningTail_.data(), warningTail_.size());
  } else {
    errors_.Write({kWarningBeforeName, name, warningTail_});
  }
  return MissingAnswer::Continue;
}

void CliHost::ReportFailure(const std::string& message, const std::string&) {
  WriteProblemLine(errors_, message);
}

void CliHost::Notice(const std::string& message) { WriteProblemLine(errors_, message); }

}  // namespace tessary::cli
