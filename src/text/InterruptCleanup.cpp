#include "text/InterruptCleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace tessary {
namespace {

// Each slot's name and folder are written before its armed flag is set and
// read only while it is, so the handler never sees half a name. A file name
// has at most 255 bytes. Slots are taken and freed on the main thread only.
struct Pending {
  char name[256];
  int folder = -1;
  volatile sig_atomic_t armed = 0;
};
Pending pending[kInterruptCleanupSlots];

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Only async-signal-safe calls: unlinkat and raise.
extern "C" void RemovePendingAndDie(int signal) {
  for (const Pending& slot : pending) {
    if (slot.armed) unlinkat(slot.folder, slot.name, 0);
  }
  // SA_RESETHAND restored the default action; the signal, raised again, is
  // delivered when this handler returns, so the exit status still names it.
  raise(signal);
}

}  // namespace

void PrepareForInterrupts() {
  struct sigaction action {};
  action.sa_handler = RemovePendingAndDie;
  sigemptyset(&action.sa_mask);
  for (int signal : kInterrupts) sigaddset(&action.sa_mask, signal);
  action.sa_flags = static_cast<int>(SA_RESETHAND);  // an unsigned constant on Linux
  for (int signal : kInterrupts) {
    struct sigaction previous {};
    // A signal ignored by whoever started us (nohup, a batch shell) stays ignored.
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

int ArmInterruptCleanup(int folder, const char* name) {
  for (int i = 0; i < kInterruptCleanupSlots; ++i) {
    Pending& slot = pending[i];
    if (slot.armed) continue;
    std::strncpy(slot.name, name, sizeof slot.name - 1);
    slot.name[sizeof slot.name - 1] = '\0';
    slot.folder = folder;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.armed = 1;
    return i;
  }
  return -1;
}

void DisarmInterruptCleanup(int slot) {
  if (slot < 0) return;
  pending[slot].armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace tessary
