// What a run needs of the program that hosts it: the window, the CLI, or a test.
#pragma once

#include <string>

namespace tessary {

class RunHost {
 public:
  virtual ~RunHost() = default;

  // Reads the host's RanOnce flag and sets it; returns the value it had.
  virtual bool ReadAndSetRanOnce() = 0;

  // Shows caption on the run's button.
  virtual void SetCaption(const std::string& caption) = 0;

  // Asks a Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;

  // What the user may answer to the question about a constraint missing from
  // the annotation file: go on, add every missing constraint to the file, or stop.
  enum class MissingAnswer { Continue, AddAll, Stop };

  // Asks question about a missing constraint. A host that offers no way to
  // add them asks it as a Yes/No question.
  virtual MissingAnswer AskAboutMissing(const std::string& question) {
    return AskYesNo(question) ? MissingAnswer::Continue : MissingAnswer::Stop;
  }

  // Closes every open file and ends the program. The run does nothing more afterwards.
  virtual void EndProgram() = 0;

  // Reports a failed step and ends the program. The run does nothing more afterwards.
  virtual void ReportFailure(const std::string& message) = 0;

  // Tells of something the run did that the user may want to know, such as a
  // cell cut short; the run goes on. A host may say nothing.
  virtual void Notice(const std::string& message) { static_cast<void>(message); }
};

}  // namespace tessary
