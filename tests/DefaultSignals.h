// The signal dispositions that a test's child process relies on, whatever
// the test was started with: nohup leaves SIGHUP ignored, a batch shell
// SIGINT and SIGQUIT, and a blocked signal would never arrive.
#pragma once

#include <signal.h>

namespace tessary::testing {

// Gives SIGINT, SIGTERM, SIGHUP and SIGQUIT their default actions and
// unblocks them. For a child, before it prepares for or awaits them.
inline void DefaultInterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    ::signal(signal, SIG_DFL);
    sigaddset(&set, signal);
  }
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace tessary::testing
