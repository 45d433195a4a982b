// Removing a named temporary file when the program is interrupted, so that
// SIGINT, SIGTERM, SIGHUP or SIGQUIT never leave one behind, and holding
// those signals off while steps that belong together are made; and ignoring
// SIGXFSZ, so that a file grown past its limit is a failed write, not a kill.
#pragma once

#include <signal.h>

namespace tessary {

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT, and ignores
// SIGXFSZ, so that a write beyond the file-size limit fails with a message
// instead of killing the program. Each program calls it once, at its start.
void PrepareForInterrupts();

// From now on, an interrupting signal removes name in the folder open as
// folder, then ends the program by the same signal. Up to
// kInterruptCleanupSlots files at once (a run stages the interpreted file and
// the workbook together, and keeps the earlier interpreted file while both
// take their names). Returns the slot to disarm, or -1 when every slot is
// taken.
constexpr int kInterruptCleanupSlots = 4;
int ArmInterruptCleanup(int folder, const char* name);

// The file of slot is gone or has its final name: a signal leaves it alone.
// A slot of -1 is ignored.
void DisarmInterruptCleanup(int slot);

// While one lives, an interrupting signal waits until it is gone, on this
// thread and on any other, so that steps which must not be cut in two (two
// files that take their names together) are made whole or not at all.
// REQUIRES: one at a time, on one thread.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace tessary
