// A host for tests that records what the run asks of it.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "run/MissingConstraint.h"
#include "run/RunHost.h"

namespace tessary::testing {

// Records what the run asks of its host; answers questions from queues (Continue when empty).
class RecordingHost : public RunHost {
 public:
  bool ReadAndSetRanOnce() override { return std::exchange(ranOnce, true); }
  void ClearRanOnce() override { ranOnce = false; }
  void SetCaption(const std::string& caption) override { events.push_back("caption: " + caption); }
  // Answers from missingAnswers while it lasts, then from answers: Continue
  // for true, Stop for false.
  MissingAnswer AskAboutMissing(const MissingConstraint& missing) override {
    events.push_back("ask: " + CoverageQuestion(missing));
    warnings.push_back(CoverageWarning(missing));
    if (!missingAnswers.empty()) {
      const MissingAnswer answer = missingAnswers.front();
      missingAnswers.pop_front();
      return answer;
    }
    const bool yes = answers.empty() || answers.front();
    if (!answers.empty()) answers.pop_front();
    return yes ? MissingAnswer::Continue : MissingAnswer::Stop;
  }
  void EndProgram() override { events.push_back("end"); }
  void ReportFailure(const std::string& message, const std::string& said) override {
    events.push_back("fail: " + message);
    advice.push_back(said);
  }
  void Notice(const std::string& message) override { notices.push_back(message); }

  // The message of the failure the run reported, or nothing when it reported none.
  std::string Failure() const {
    const std::string failed = "fail: ";
    for (const std::string& event : events) {
      if (event.rfind(failed, 0) == 0) return event.substr(failed.size());
    }
    return "";
  }

  bool ranOnce = false;
  std::deque<bool> answers;
  std::deque<MissingAnswer> missingAnswers;
  std::vector<std::string> events;
  std::vector<std::string> warnings;  // each question's warning, as tessary-cli writes it
  std::vector<std::string> notices;
  std::vector<std::string> advice;  // what each failure's report advised, "" for nothing
};

}  // namespace tessary::testing
