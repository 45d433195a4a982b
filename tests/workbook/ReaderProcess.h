// The workbook reader, dump_workbook.py --serve, started once for each test
// process that reads workbooks back: starting Python and openpyxl costs far
// more than reading a workbook, and a test process reads dozens.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

extern char** environ;

namespace tessary::testing {

// What dump_workbook.py PATH SHEET prints for the workbook at path, from the
// reader of this process (a forked child starts a reader of its own, which
// sees the child's mounts). Throws where the reader cannot be started or
// fails on the workbook. REQUIRES: one thread at a time.
inline std::string DumpWorkbook(const std::string& path, int sheet) {
  static pid_t owner = 0, reader = 0;
  static int channel = -1;  // the reader's stdin and stdout
  const auto stop = [] {
    close(channel);
    kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);
    owner = 0;
  };
  if (owner != getpid()) {
    if (owner != 0) close(channel);  // the parent's reader, which this child leaves alone
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      throw std::runtime_error("cannot make the reader's socket");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    // From the root, so that it keeps busy no folder that a test unmounts.
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    const char* const argv[] = {TESSARY_PYTHON3, TESSARY_DUMP_WORKBOOK, "--serve", nullptr};
    const int failed = posix_spawn(&reader, TESSARY_PYTHON3, &actions, nullptr,
                                   const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (failed != 0) {
      close(ends[0]);
      throw std::runtime_error(std::string("cannot start ") + TESSARY_PYTHON3 + " " +
                               TESSARY_DUMP_WORKBOOK + " --serve");
    }
    owner = getpid();
    channel = ends[0];
  }

  // A relative path is taken from this process's working folder.
  const std::string absolute =
      path.empty() || path[0] == '/' ? path : (std::filesystem::current_path() / path).string();
  const std::string request =
      std::to_string(sheet) + " " + std::to_string(absolute.size()) + "\n" + absolute;
  for (size_t sent = 0; sent < request.size();) {
    const ssize_t done = send(channel, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      stop();
      throw std::runtime_error("the reader failed on " + path);
    }
    sent += static_cast<size_t>(done);
  }

  // The answer ends with the line "end STATUS"; no line of a dump starts with "end".
  std::string answer;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(channel, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      stop();
      throw std::runtime_error("the reader failed on " + path);
    }
    answer.append(chunk, static_cast<size_t>(got));
    if (answer.back() != '\n') continue;
    const size_t last = answer.rfind('\n', answer.size() - 2);
    const size_t start = last == std::string::npos ? 0 : last + 1;
    if (answer.compare(start, 4, "end ") != 0) continue;
    if (answer.compare(start, std::string::npos, "end 0\n") != 0) {
      throw std::runtime_error("the reader failed on " + path);
    }
    answer.resize(start);
    return answer;
  }
}

}  // namespace tessary::testing
