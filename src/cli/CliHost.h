// The host of a run without a window: each coverage warning goes to standard
// error and its question is answered Continue; a failure is printed.
#pragma once

#include <string>

#include "cli/CheckedStream.h"
#include "run/RunHost.h"

namespace tessary::cli {

class CliHost : public RunHost {
 public:
  // Writes to errors; with quiet, coverage warnings are not written.
  CliHost(CheckedStream& errors, bool quiet) : errors_(errors), quiet_(quiet) {}

  bool ReadAndSetRanOnce() override;
  void ClearRanOnce() override { ranOnce_ = false; }
  void SetCaption(const std::string&) override {}
  // Writes CoverageWarning(missing) and a line end, and answers Continue.
  MissingAnswer AskAboutMissing(const MissingConstraint& missing) override;
  // Only a Stop or a second run ends a run early, and the CLI gives neither.
  void EndProgram() override {}
  // Prints message alone: the advice speaks of the window's boxes.
  void ReportFailure(const std::string& message, const std::string& advice) override;
  // Printed after "tessary-cli: ", even with quiet.
  void Notice(const std::string& message) override;

 private:
  // Makes tail_ for missing; out of line, as most warnings need none made.
  void MakeTail(const MissingConstraint& missing);

  CheckedStream& errors_;
  bool quiet_;
  bool ranOnce_ = false;
  // WarningAfterName and a line end, for a single run's constraint missing
  // from the annotation file tailFile_ when hasTail_: the same for every
  // warning of the run, so made once.
  bool hasTail_ = false;
  std::string tailFile_;
  std::string tail_;
};

}  // namespace tessary::cli
