// A stand-in for LibreOffice showing a document: a child process named as
// LibreOffice's is, soffice.bin, that holds a file open for reading and
// writing, as LibreOffice holds the document it shows, until it is ended.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace tessary::testing {

class StandInLibreOffice {
 public:
  // Holds path open from the moment the constructor returns; name is the
  // process's name.
  explicit StandInLibreOffice(const std::string& path, const char* name = "soffice.bin") {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("no pipe");
    child_ = fork();
    if (child_ == 0) {
      // Only calls that are safe in the child of a process with threads.
      close(ready[0]);
      const char held =
          prctl(PR_SET_NAME, name) == 0 && open(path.c_str(), O_RDWR) >= 0 ? 'y' : 'n';
      if (write(ready[1], &held, 1) != 1) _exit(2);
      for (;;) pause();
    }
    close(ready[1]);
    char held = 'n';
    const bool told = child_ > 0 && read(ready[0], &held, 1) == 1;
    close(ready[0]);
    if (!told || held != 'y') {
      End();
      throw std::runtime_error("the stand-in could not hold " + path);
    }
  }
  ~StandInLibreOffice() { End(); }
  StandInLibreOffice(const StandInLibreOffice&) = delete;
  StandInLibreOffice& operator=(const StandInLibreOffice&) = delete;

  // Kills the process and waits until it has ended, leaving it unreaped, as
  // a killed LibreOffice is until its parent waits for it.
  void KillUnreaped() {
    kill(child_, SIGKILL);
    siginfo_t ended;
    waitid(P_PID, static_cast<id_t>(child_), &ended, WEXITED | WNOWAIT);
  }

  // Ends the process, as a crash would, and waits until it has gone.
  void End() {
    if (child_ <= 0) return;
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
};

}  // namespace tessary::testing
