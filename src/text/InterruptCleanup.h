// Removing a named temporary file when the program is interrupted, so that
// SIGINT, SIGTERM, SIGHUP or SIGQUIT never leave one behind.
#pragma once

namespace tessary {

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT, and ignores
// SIGXFSZ, so that a write beyond the file-size limit fails with a message
// instead of killing the program. Each program calls it once, at its start.
void PrepareForInterrupts();

// From now on, an interrupting signal removes name in the folder open as
// folder, then ends the program by the same signal. Up to
// kInterruptCleanupSlots files at once (a run stages the interpreted file and
// the workbook together). Returns the slot to disarm, or -1 when every slot
// is taken.
constexpr int kInterruptCleanupSlots = 4;
int ArmInterruptCleanup(int folder, const char* name);

// The file of slot is gone or has its final name: a signal leaves it alone.
// A slot of -1 is ignored.
void DisarmInterruptCleanup(int slot);

}  // namespace tessary
