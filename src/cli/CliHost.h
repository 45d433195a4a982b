// The host of a run without a window: each coverage question becomes a warning
// on standard error and is answered Yes; a failure is printed for the exit
// status to tell.
#pragma once

#include <string>

#include "io/CheckedOutput.h"
#include "run/RunHost.h"

namespace tessary::cli {

class CliHost : public RunHost {
 public:
  // Writes to errors; with quiet, coverage warnings are counted, not written.
  CliHost(CheckedOutput& errors, bool quiet) : errors_(errors), quiet_(quiet) {}

  bool ReadAndSetRanOnce() override;
  void SetCaption(const std::string&) override {}
  bool AskYesNo(const std::string& question) override;
  // Only a No or a second run ends a run early, and the CLI gives neither.
  void EndProgram() override {}
  void ReportFailure(const std::string& message) override;
  // Printed after "tessary-cli: ", even with quiet.
  void Notice(const std::string& message) override;

  bool Failed() const { return failed_; }
  // How many selected constraints the annotation file did not mention.
  long MissingConstraints() const { return missingConstraints_; }

 private:
  CheckedOutput& errors_;
  bool quiet_;
  bool ranOnce_ = false;
  bool failed_ = false;
  long missingConstraints_ = 0;
};

}  // namespace tessary::cli
