/*
 * Words the warning and the question about a constraint the annotation file lacks.
 * CoverageQuestion builds on CoverageWarning, which puts kWarningBeforeName and the name before
 * WarningAfterName's text; whether SelectedBy is null picks that text's single-run or comparison
 * wording.
 */
#include "run/MissingConstraint.h"

namespace tessary {

namespace {

constexpr std::string_view kBeforeRuns = " was present in the output of ";
constexpr std::string_view kRunSeparator = ", ";
constexpr std::string_view kOneRunBeforeFile =
    " was present in the output file, but not in the annotation file ";
constexpr std::string_view kRunsBeforeFile = ", but not in the annotation file ";
constexpr std::string_view kWarningEnd = ".";
constexpr std::string_view kBeforeQuestion = "  ";
constexpr std::string_view kContinueQuestion = "Continue?";

}  // namespace

std::string WarningAfterName(const MissingConstraint& missing) {
  std::string text;
  if (missing.SelectedBy == nullptr) {
    // The single-run text's length is known in advance, so one allocation holds it.
    text.reserve(kOneRunBeforeFile.size() + missing.AnnotationFileName.size() + kWarningEnd.size());
    text += kOneRunBeforeFile;
  } else {
    text += kBeforeRuns;
    // Separators go only between run names: runs a and b give " was present in the output of a, b,
    // but not in ...".
    for (size_t i = 0; i < missing.SelectedBy->size(); ++i) {
      if (i > 0) text += kRunSeparator;
      text += (*missing.SelectedBy)[i];
    }
    text += kRunsBeforeFile;
  }
  text += missing.AnnotationFileName;
  text += kWarningEnd;
  return text;
}

std::string CoverageWarning(const MissingConstraint& missing) {
  std::string warning(kWarningBeforeName);
  warning += missing.Name;
  warning += WarningAfterName(missing);
  return warning;
}

std::string CoverageQuestion(const MissingConstraint& missing) {
  std::string question = CoverageWarning(missing);
  // Two spaces part the warning's full stop from the question.
  question += kBeforeQuestion;
  question += kContinueQuestion;
  return question;
}

}  // namespace tessary
