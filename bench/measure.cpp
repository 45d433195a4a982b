// Times commands over several rounds, one run of each command per round so
// that a machine that slows down or speeds up affects them all alike.
// Prints one line per command: the median wall time in seconds and the peak
// resident memory in KiB over its runs.
//
//   measure ROUNDS COMMAND...
//
// A COMMAND is one or more programs joined by " && ", each given as words
// separated by single spaces, the last of which may be ">FILE" to send the
// program's output to FILE. The programs run directly, one after another,
// without a shell in between, so a short run is not charged for one; the
// time runs from the first fork to the last exit. Output that is not sent to
// a file, and every error stream, goes to /dev/null.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Program {
  std::vector<std::string> words;
  std::string output = "/dev/null";
};

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0, at;
  while ((at = text.find(separator, start)) != std::string::npos) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::vector<Program> Parse(const std::string& command) {
  std::vector<Program> programs;
  for (const std::string& part : Split(command, " && ")) {
    Program program;
    for (const std::string& word : Split(part, " ")) {
      if (word.empty()) continue;
      if (word[0] == '>') {
        program.output = word.substr(1);
      } else {
        program.words.push_back(word);
      }
    }
    programs.push_back(program);
  }
  return programs;
}

// Runs program and waits for it; returns false when it fails.
bool RunProgram(const Program& program, long* peakKib) {
  std::vector<char*> argv;
  for (const std::string& word : program.words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int out = open(program.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_WRONLY);
    dup2(out, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return false;
  }
  *peakKib = std::max(*peakKib, usage.ru_maxrss);
  return true;
}

bool RunOnce(const std::vector<Program>& programs, double* seconds, long* peakKib) {
  const auto start = std::chrono::steady_clock::now();
  for (const Program& program : programs) {
    if (!RunProgram(program, peakKib)) return false;
  }
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure ROUNDS COMMAND...\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const size_t commands = static_cast<size_t>(argc - 2);
  std::vector<std::vector<Program>> parsed;
  for (size_t c = 0; c < commands; ++c) parsed.push_back(Parse(argv[2 + c]));
  std::vector<std::vector<double>> seconds(commands);
  std::vector<long> peakKib(commands, 0);
  for (int round = 0; round < rounds; ++round) {
    for (size_t c = 0; c < commands; ++c) {
      double elapsed = 0;
      if (!RunOnce(parsed[c], &elapsed, &peakKib[c])) {
        std::fprintf(stderr, "measure: failed: %s\n", argv[2 + c]);
        return 1;
      }
      seconds[c].push_back(elapsed);
    }
  }
  for (size_t c = 0; c < commands; ++c) {
    std::sort(seconds[c].begin(), seconds[c].end());
    std::printf("%.5f %ld\n", seconds[c][seconds[c].size() / 2], peakKib[c]);
  }
  return 0;
}
