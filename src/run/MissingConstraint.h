// A selected constraint that the annotation file does not name, as the run
// asks its host about it, and the one place where the warning and the
// question about it are worded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// Borrows its texts: valid while the host is asked.
struct MissingConstraint {
  std::string_view Name;                // as the learner's grammar file gives it
  std::string_view AnnotationFileName;  // as the user gave it
  // In a comparison, the names of the runs whose output holds the
  // constraint, in their order; null for a single run.
  const std::vector<std::string>* SelectedBy = nullptr;
};

// What every warning says before the constraint's name.
inline constexpr std::string_view kWarningBeforeName = "Caution:  the constraint ";

// What the warning says after the name: for a single run " was present in
// the output file, but not in the annotation file <AnnotationFileName>.",
// the same for each of its constraints; in a comparison " was present in
// the output of <SelectedBy, separated by ", ">, but not in the annotation
// file <AnnotationFileName>.".
std::string WarningAfterName(const MissingConstraint& missing);

// The warning: kWarningBeforeName, the name, then WarningAfterName.
std::string CoverageWarning(const MissingConstraint& missing);

// The warning and the question whether to go on, as one text, as a box asks
// it: "<CoverageWarning>  Continue?".
std::string CoverageQuestion(const MissingConstraint& missing);

}  // namespace tessary
