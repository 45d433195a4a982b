// The page's host of a run: the button's caption, the question, the messages
// and the end of the run are handed to the page's script, which shows them.
#pragma once

#include <string>

#include "run/RunHost.h"

namespace tessary::web {

class PageHost : public RunHost {
 public:
  bool ReadAndSetRanOnce() override;
  void ClearRanOnce() override;
  void SetCaption(const std::string& caption) override;
  // Asks the page, which shows CoverageQuestion(missing) in a modal
  // dialog with Yes (the default), Yes to All, Add Missing to File and No,
  // and waits for its answer. Yes to All answers Yes to this and every later
  // question without showing them.
  MissingAnswer AskAboutMissing(const MissingConstraint& missing) override;
  // The page has nothing to close: it hears that the run has ended.
  void EndProgram() override;
  // Shows message, as tessary-cli prints it, and the advice below it, as
  // the window does.
  void ReportFailure(const std::string& message, const std::string& advice) override;
  void Notice(const std::string& message) override;

 private:
  bool ranOnce_ = false;
  bool yesToAll_ = false;
};

}  // namespace tessary::web
