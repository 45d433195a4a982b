// What a run needs of the program that hosts it: the window, the CLI, or a test.
#pragma once

#include <string>

#include "run/MissingConstraint.h"

namespace tessary {

class RunHost {
 public:
  virtual ~RunHost() = default;

  // Reads the host's RanOnce flag and sets it; returns the value it had.
  virtual bool ReadAndSetRanOnce() = 0;

  // Clears RanOnce again: a run that failed wrote nothing that counts, so it
  // is not the one run of this start.
  virtual void ClearRanOnce() = 0;

  // Shows caption on the run's button.
  virtual void SetCaption(const std::string& caption) = 0;

  // What the user may answer to the question about a constraint missing from
  // the annotation file: go on, add every missing constraint to the file, or stop.
  enum class MissingAnswer { Continue, AddAll, Stop };

  // Tells of missing, a constraint that the annotation file lacks, and asks
  // whether to go on: a host shows or writes its texts, CoverageWarning and
  // CoverageQuestion.
  virtual MissingAnswer AskAboutMissing(const MissingConstraint& missing) = 0;

  // Closes every open file and ends the program. The run does nothing more afterwards.
  virtual void EndProgram() = 0;

  // Reports a failed step: message names the failure's kind and its file;
  // advice, one line, says what to do about it, or is empty where the cause
  // is not known. The run then clears RanOnce and does nothing more; the
  // host stays, ready for the user to mend what failed and run again.
  virtual void ReportFailure(const std::string& message, const std::string& advice) = 0;

  // Tells of something the run did that the user may want to know, such as a
  // cell cut short; the run goes on. A host may say nothing.
  virtual void Notice(const std::string& message) { static_cast<void>(message); }

  // Tells, before the run writes, of something the user should see and may
  // put right meanwhile, such as a file another program has open; the run
  // goes on when it returns. A Notice unless the host can wait for the user.
  virtual void Warn(const std::string& message) { Notice(message); }
};

}  // namespace tessary
