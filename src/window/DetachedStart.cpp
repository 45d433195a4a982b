#include "DetachedStart.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "io/Paths.h"
#include "io/System.h"

namespace {

bool IsExecutableFile(const std::string& path) {
  return tessary::IsFile(path) &&
         tessary::CurrentSystem().CheckAccess(path, tessary::Access::Run) == 0;
}

// write(2), retried when a signal interrupts it; safe between fork and exec.
void Report(int fd, int error) {
  while (write(fd, &error, sizeof error) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& program) {
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string::npos) {
    if (IsExecutableFile(program)) return program;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const std::string candidate = tessary::JoinPath(folder.empty() ? "." : folder, program);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  const std::optional<std::string> path = FindProgram(program);
  if (!path) return false;
  // The program would get an argument holding a NUL cut short at it.
  for (const std::string& argument : arguments) {
    if (argument.find('\0') != std::string::npos) return false;
  }
  // Everything the child needs is made before the fork: between fork and
  // exec, only async-signal-safe calls are allowed.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through this pipe; a successful
  // exec closes it (close-on-exec), so the parent reads end of file.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // The child forks the program and leaves at once: the program, orphaned,
    // is adopted by init and never becomes this process's zombie.
    setsid();
    const pid_t grandchild = fork();
    if (grandchild < 0) Report(report[1], errno);
    if (grandchild != 0) _exit(0);
    // This process ignores SIGXFSZ for its own writes; the program starts
    // with the defaults.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(SIGXFSZ, &defaults, nullptr);
    sigaction(SIGPIPE, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(path->c_str(), argv.data());
    Report(report[1], errno);
    _exit(127);
  }
  close(report[1]);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  return got == 0;
}
