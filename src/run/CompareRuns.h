// The run that compares several learner runs: one table, and one workbook,
// of their weights side by side, matched with one annotation file.
#pragma once

#include "run/FailureAdvice.h"
#include "run/RunHost.h"
#include "run/RunInterpretation.h"
#include "run/RunSettings.h"

namespace tessary {

// The comparison of the runs in settings.LearnerFolders, called by
// RunInterpretation once it has shown "Working...". Refuses a folder given
// twice; rewrites the last-file record (when the settings ask for it);
// gathers each run's cells from its own files, one run after another; writes
// the comparison table and, when asked, its workbook; asks about each
// constraint some run selected that the annotation file lacks (adding them
// all when the user asks, and writing the table again). A completed
// comparison ends with End Completed for RunInterpretation to finish. A
// failure of any run fails the whole comparison, reported through the host
// with that run's message and advice's line, and writes nothing.
RunOutcome CompareRuns(const RunSettings& settings, RunHost& host, const FailureAdviser& advice);

}  // namespace tessary
