// The outputs of one learner run: the interpreted file, streamed as it is
// made, and its workbook.
#pragma once

#include "run/RunOutputs.h"
#include "run/RunPaths.h"
#include "run/RunSettings.h"
#include "text/Grammar.h"

namespace tessary {

class InterpretedOutputs : public RunOutputs {
 public:
  // The outputs of the run of settings' one learner folder at paths; host
  // hears the workbook's notices. All must outlive them.
  InterpretedOutputs(const RunSettings& settings, const RunPaths& paths, RunHost& host)
      : settings_(settings), paths_(paths), host_(host) {}

  void Write() override;
  // Asks about each grammar entry that no annotation line named (CoverageCheck).
  CoverageResult AskAboutMissing(RunHost& host, NameList& asked) override;

 private:
  const RunSettings& settings_;
  const RunPaths& paths_;
  RunHost& host_;
  GrammarTable grammar_;  // as the last Write marked it
};

}  // namespace tessary
