// The outputs of several learner runs compared: one table, and one
// workbook, of their weights side by side, matched with one annotation file.
#pragma once

#include <string>
#include <vector>

#include "output/ComparedRun.h"
#include "run/RunOutputs.h"
#include "run/RunPaths.h"
#include "run/RunSettings.h"

namespace tessary {

class ComparedOutputs : public RunOutputs {
 public:
  // The outputs of the comparison of settings' learner folders, the
  // comparison's own paths at paths; host hears the workbook's notices.
  // All must outlive them.
  ComparedOutputs(const RunSettings& settings, const RunPaths& paths, RunHost& host);

  // Gathers each run's cells from its own files, one run after another, and
  // writes the comparison table and, when asked, its workbook, whose run
  // sheets are made from each run's files read again. A failure of any run
  // fails the whole, and writes nothing.
  void Write() override;
  // Asks about each constraint some run selected that the annotation file
  // lacks, once, with the runs that selected it (ComparedCoverageCheck).
  CoverageResult AskAboutMissing(RunHost& host, NameList& asked) override;

 private:
  const RunSettings& settings_;
  const RunPaths& paths_;
  RunHost& host_;
  std::vector<std::string> names_;  // RunNames of the folders
  std::vector<RunPaths> runPaths_;  // each run's learner files
  std::vector<ComparedRun> runs_;   // as the last Write gathered them
};

}  // namespace tessary
