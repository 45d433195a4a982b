// A host for tests that records what the run asks of it.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "run/RunHost.h"

namespace tessary::testing {

// Records what the run asks of its host; answers questions from a queue (Yes when empty).
class RecordingHost : public RunHost {
 public:
  bool ReadAndSetRanOnce() override { return std::exchange(ranOnce, true); }
  void SetCaption(const std::string& caption) override { events.push_back("caption: " + caption); }
  bool AskYesNo(const std::string& question) override {
    events.push_back("ask: " + question);
    bool yes = answers.empty() || answers.front();
    if (!answers.empty()) answers.pop_front();
    return yes;
  }
  // Answers from missingAnswers while it lasts, then as AskYesNo does.
  MissingAnswer AskAboutMissing(const std::string& question) override {
    if (missingAnswers.empty()) return RunHost::AskAboutMissing(question);
    events.push_back("ask: " + question);
    const MissingAnswer answer = missingAnswers.front();
    missingAnswers.pop_front();
    return answer;
  }
  void EndProgram() override { events.push_back("end"); }
  void ReportFailure(const std::string& message) override { events.push_back("fail: " + message); }
  void Notice(const std::string& message) override { notices.push_back(message); }

  bool ranOnce = false;
  std::deque<bool> answers;
  std::deque<MissingAnswer> missingAnswers;
  std::vector<std::string> events;
  std::vector<std::string> notices;
};

}  // namespace tessary::testing
