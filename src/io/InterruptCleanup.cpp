#include "io/InterruptCleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace tessary {
namespace {

// Written before armed is set and read only while it is, so the handler
// never sees half a name. A file name has at most 255 bytes.
char pendingName[256];
int pendingFolder = -1;
volatile sig_atomic_t armed = 0;

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Only async-signal-safe calls: unlinkat and raise.
extern "C" void RemovePendingAndDie(int signal) {
  if (armed) unlinkat(pendingFolder, pendingName, 0);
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

void ArmInterruptCleanup(int folder, const char* name) {
  armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::strncpy(pendingName, name, sizeof pendingName - 1);
  pendingName[sizeof pendingName - 1] = '\0';
  pendingFolder = folder;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  armed = 1;
}

void DisarmInterruptCleanup() {
  armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace tessary
