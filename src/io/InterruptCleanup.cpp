#include "io/InterruptCleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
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

// Set while an InterruptsHeld lives: the thread that holds it has blocked the
// signals, so a handler that finds it set runs on another thread, and waits.
// Lock-free, so that a handler may read it.
std::atomic<bool> held{false};
static_assert(std::atomic<bool>::is_always_lock_free);

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kInterrupts) sigaddset(&set, signal);
  return set;
}

// Only async-signal-safe calls: nanosleep, unlinkat and raise.
extern "C" void RemovePendingAndDie(int signal) {
  const timespec pause{0, 1000000};
  while (held) nanosleep(&pause, nullptr);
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
  action.sa_mask = InterruptSet();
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

InterruptsHeld::InterruptsHeld() {
  const sigset_t set = InterruptSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
  held = true;
}

InterruptsHeld::~InterruptsHeld() {
  held = false;
  // A signal that came meanwhile is handled now, with every name as it is.
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace tessary
