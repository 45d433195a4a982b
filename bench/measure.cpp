// Times shell commands over several rounds, one run of each command per round
// so that a machine that slows down or speeds up affects them all alike.
// Prints one line per command: the median wall time in seconds and the peak
// resident memory in KiB over its runs.
//
//   measure ROUNDS COMMAND...
//
// Each COMMAND is run by /bin/sh -c; its own stdout and stderr are discarded.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Runs command once; returns false when it fails.
bool RunOnce(const char* command, double* seconds, long* peakKib) {
  const auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return false;
  }
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  *peakKib = std::max(*peakKib, usage.ru_maxrss);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure ROUNDS COMMAND...\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const int commands = argc - 2;
  std::vector<std::vector<double>> seconds(commands);
  std::vector<long> peakKib(commands, 0);
  for (int round = 0; round < rounds; ++round) {
    for (int c = 0; c < commands; ++c) {
      double elapsed = 0;
      if (!RunOnce(argv[2 + c], &elapsed, &peakKib[c])) {
        std::fprintf(stderr, "measure: failed: %s\n", argv[2 + c]);
        return 1;
      }
      seconds[c].push_back(elapsed);
    }
  }
  for (int c = 0; c < commands; ++c) {
    std::sort(seconds[c].begin(), seconds[c].end());
    std::printf("%.4f %ld\n", seconds[c][seconds[c].size() / 2], peakKib[c]);
  }
  return 0;
}
