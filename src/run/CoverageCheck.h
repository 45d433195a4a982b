// The check at the end of a run: every selected constraint that no annotation
// line named is missing from the interpreted file, and the user is told of each.
#pragma once

#include <string>

#include "run/RunHost.h"
#include "text/Grammar.h"

namespace tessary {

// What follows the warning to make it a question.
inline constexpr const char* kContinueQuestion = "  Continue?";

// "Caution:  the constraint <name> was present in the output file, but not in
// the annotation file <annotationFileName>."
std::string CoverageWarning(const std::string& name, const std::string& annotationFileName);

enum class CoverageResult {
  Completed,  // every question was answered Yes, or none was asked
  AddAll,     // the user asked for every missing constraint to be added; nothing more was asked
  Ended,      // the answer No ended the program
};

// Asks about each unannotated entry, in table order, until an answer other
// than Yes.
CoverageResult CoverageCheck(const GrammarTable& grammar, const std::string& annotationFileName,
                             RunHost& host);

}  // namespace tessary
