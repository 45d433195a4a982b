/*
 * Lets RunHost ask about a missing constraint from two names: it words the warning and hands it,
 * with the question, to AskAboutMissing.
 */
#include "run/RunHost.h"

#include "run/AnnotationCoverage.h"

namespace tessary {

RunHost::MissingAnswer RunHost::AskAboutMissingConstraint(std::string_view name,
                                                          std::string_view annotationFileName) {
  return AskAboutMissing(CoverageWarning(name, annotationFileName), kContinueQuestion);
}

}  // namespace tessary
