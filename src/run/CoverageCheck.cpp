/*
 * Asks the host about each unannotated grammar entry in table order, with CoverageWarning followed
 * by kContinueQuestion as the question. The first answer other than Continue decides the result,
 * so Completed means each entry was annotated or answered Continue.
 */
#include "run/CoverageCheck.h"

namespace tessary {

std::string CoverageWarning(const std::string& name, const std::string& annotationFileName) {
  return "Caution:  the constraint " + name +
         " was present in the output file, but not in the annotation file " + annotationFileName +
         ".";
}

CoverageResult CoverageCheck(const GrammarTable& grammar, const std::string& annotationFileName,
                             RunHost& host) {
  for (const GrammarEntry& entry : grammar) {
    if (entry.Annotated) continue;
    switch (
        host.AskAboutMissing(CoverageWarning(entry.Name, annotationFileName) + kContinueQuestion)) {
      case RunHost::MissingAnswer::Continue:
        continue;
      case RunHost::MissingAnswer::AddAll:
        return CoverageResult::AddAll;
      case RunHost::MissingAnswer::Stop:
        // Stop ends the program here, before Ended is returned.
        host.EndProgram();
        return CoverageResult::Ended;
    }
  }
  return CoverageResult::Completed;
}

}  // namespace tessary
