// Coverage of a comparison: the constraints that some of the runs selected
// and the annotation file does not mention, each asked about once, with the
// runs that selected it.
#pragma once

#include <string>
#include <vector>

#include "output/ComparedRun.h"
#include "run/AnnotationCoverage.h"
#include "run/RunHost.h"
#include "text/NameList.h"

namespace tessary {

// Asks about each name that some run left unannotated
// (ComparedRun::Missing), once, with the runs that selected it, in the order
// the runs give them, until an answer other than Continue; appends each name
// it asks about to asked.
CoverageResult ComparedCoverageCheck(const std::vector<ComparedRun>& runs,
                                     const std::string& annotationFileName, RunHost& host,
                                     NameList& asked);

}  // namespace tessary
