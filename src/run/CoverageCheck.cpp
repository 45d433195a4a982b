#include "run/CoverageCheck.h"

namespace tessary {

std::string CoverageWarning(const std::string& name, const std::string& annotationFileName) {
  return "Caution:  the constraint " + name +
         " was present in the output file, but not in the annotation file " + annotationFileName +
         ".";
}

bool CoverageCheck(const GrammarTable& grammar, const std::string& annotationFileName,
                   RunHost& host) {
  for (const GrammarEntry& entry : grammar) {
    if (entry.Annotated) continue;
    if (!host.AskYesNo(CoverageWarning(entry.Name, annotationFileName) + kContinueQuestion)) {
      host.EndProgram();
      return false;
    }
  }
  return true;
}

}  // namespace tessary
