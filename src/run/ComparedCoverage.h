// Coverage of a comparison: the constraints that some of the runs selected
// and the annotation file does not mention, each asked about once, with the
// runs that selected it.
#pragma once

#include <string>
#include <vector>

#include "output/ComparedRun.h"
#include "run/AnnotationCoverage.h"
#include "run/RunHost.h"
#include "run/RunSettings.h"
#include "text/NameList.h"

namespace tessary {

// Asks about each name that some run left unannotated
// (ComparedRun::Missing), once, with the runs that selected it, in the order
// the runs give them, until an answer other than Continue; appends each name
// it asks about to asked.
CoverageResult ComparedCoverageCheck(const std::vector<ComparedRun>& runs,
                                     const std::string& annotationFileName, RunHost& host,
                                     NameList& asked);

// The names that ListMissingConstraints gives for any of the compared runs
// of settings, each once, in the order of the runs; writes no file. Throws
// FileError.
MissingConstraints ListComparedMissing(const RunSettings& settings);

// Appends MissingRows of ListComparedMissing to the annotation file, as
// AddMissingConstraints does for one run. Throws FileError.
void AddComparedMissing(const RunSettings& settings);

}  // namespace tessary
