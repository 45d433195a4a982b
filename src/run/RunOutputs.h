// What a run makes of its learner folders, for the one driver that goes
// through them (RunInterpretation): the interpreted file of one learner run
// or the comparison of several, the workbook of either, and the questions
// about the constraints that the annotation file lacks.
#pragma once

#include "run/AnnotationCoverage.h"
#include "run/RunHost.h"
#include "text/NameList.h"

namespace tessary {

class RunOutputs {
 public:
  virtual ~RunOutputs() = default;

  // Reads the learner's files and the annotation file and writes the table
  // and, when the settings ask for it, its workbook; called again after Add
  // Missing. Throws FileError.
  virtual void Write() = 0;

  // Asks host about each constraint that the last Write found missing from
  // the annotation file, until an answer other than Continue, and appends
  // each name it asks about to asked.
  virtual CoverageResult AskAboutMissing(RunHost& host, NameList& asked) = 0;
};

}  // namespace tessary
