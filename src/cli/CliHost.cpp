#include "cli/CliHost.h"

#include <cstring>
#include <utility>

#include "cli/ProblemLine.h"
#include "io/ShortCopy.h"
#include "run/MissingConstraint.h"

namespace tessary::cli {

bool CliHost::ReadAndSetRanOnce() { return std::exchange(ranOnce_, true); }

RunHost::MissingAnswer CliHost::AskAboutMissing(const MissingConstraint& missing) {
  if (quiet_) return MissingAnswer::Continue;
  // A grammar can leave hundreds of thousands of constraints unannotated, so
  // the warning is not made as a text of its own: the run's pieces of it,
  // kWarningBeforeName, the name and WarningAfterName, are copied straight
  // into the stream's buffer. A single run's WarningAfterName is the same
  // for each of its constraints and is made once.
  const std::string_view file = missing.AnnotationFileName;
  if (missing.SelectedBy != nullptr || !hasTail_ || file.size() != tailFile_.size() ||
      !SameShort(file.data(), tailFile_.data(), file.size())) {
    MakeTail(missing);
  }
  const std::string_view name = missing.Name;
  const size_t size = kWarningBeforeName.size() + name.size() + tail_.size();
  if (char* p = errors_.Reserve(size)) {
    std::memcpy(p, kWarningBeforeName.data(), kWarningBeforeName.size());  // a fixed size: no call
    p = CopyShort(p + kWarningBeforeName.size(), name);
    std::memcpy(p, tail_.data(), tail_.size());
  } else {
    errors_.Write({kWarningBeforeName, name, tail_});
  }
  return MissingAnswer::Continue;
}

void CliHost::MakeTail(const MissingConstraint& missing) {
  tail_ = WarningAfterName(missing);
  tail_ += '\n';
  hasTail_ = missing.SelectedBy == nullptr;
  tailFile_.assign(missing.AnnotationFileName);
}

void CliHost::ReportFailure(const std::string& message, const std::string&) {
  WriteProblemLine(errors_, message);
}

void CliHost::Notice(const std::string& message) { WriteProblemLine(errors_, message); }

}  // namespace tessary::cli
