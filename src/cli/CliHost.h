// The host of a run without a window: each coverage warning goes to standard
// error and its question is answered Continue; a failure is printed.
#pragma once

#include <string>
#include <string_view>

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
  MissingAnswer AskAboutMissing(const std::string& warning, const std::string& question) override;
  // Writes the warning straight into the stream's buffer, with no text of its own.
  MissingAnswer AskAboutMissingConstraint(std::string_view name,
                                          std::string_view annotationFileName) override;
  // Only a Stop or a second run ends a run early, and the CLI gives neither.
  void EndProgram() override {}
  // Prints message alone: the advice speaks of the window's boxes.
  void ReportFailure(const std::string& message, const std::string& advice) override;
  // Printed after "tessary-cli: ", even with quiet.
  void Notice(const std::string& message) override;

 private:
  CheckedStream& errors_;
  bool quiet_;
  bool ranOnce_ = false;
  // The text of a warning after its name, for the annotation file named
  // warningFile_: the same for every warning of a run, so made once.
  std::string warningFile_;
  std::string warningTail_;
};

}  // namespace tessary::cli
