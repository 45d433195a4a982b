// The failing twin of the real system for tests: every call goes to the
// real one, but any attempt can be made to fail with a chosen errno, the
// attempts are counted, and writes can be made to come back short. While it
// lives it is the system that the core calls.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "io/PosixSystem.h"

namespace tessary::testing {

class FailingSystem : public PosixSystem {
 public:
  // Asked before every attempt of a call, with the call's name ("write",
  // "fsync", ...); a nonzero answer is the errno that the attempt fails with
  // instead of being made.
  using Fault = std::function<int(const char* call)>;

  FailingSystem() : replaced_(ReplaceSystem(this)) {}
  ~FailingSystem() override { ReplaceSystem(replaced_); }
  FailingSystem(const FailingSystem&) = delete;
  FailingSystem& operator=(const FailingSystem&) = delete;

  // Every attempt from now on is put to fault; an empty one plants nothing.
  void OnEveryAttempt(Fault fault) { fault_ = std::move(fault); }

  // Attempt number n, counted from 1 as Attempts() counts them, fails with
  // err; 0 for none.
  void FailAttempt(long n, int err) {
    failing_ = n;
    failingError_ = err;
  }

  // The attempts made since the twin was made or last reset.
  long Attempts() const { return attempts_; }
  // Counts from 0 again and plants nothing.
  void Reset() {
    attempts_ = 0;
    FailAttempt(0, 0);
    OnEveryAttempt(nullptr);
  }

  // The most bytes that one write attempt passes to the system, so that
  // every write comes back short; 0 for no limit.
  void LimitWrites(size_t bytes) { writeLimit_ = bytes; }

 protected:
  int BeforeAttempt(const char* call) override {
    if (++attempts_ == failing_) return failingError_;
    if (!fault_) return 0;
    const Fault fault = fault_;  // a copy, so that the fault may plant another while it runs
    return fault(call);
  }
  size_t WriteAttemptLimit() const override { return writeLimit_; }

 private:
  System* replaced_;
  Fault fault_;
  long attempts_ = 0;
  long failing_ = 0;
  int failingError_ = 0;
  size_t writeLimit_ = 0;
};

}  // namespace tessary::testing
