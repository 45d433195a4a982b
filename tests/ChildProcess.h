// Work done in a child process, for tests that change what only a process
// of its own may change (limits, its user), and what it says back.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tessary::testing {

// Runs work in a child process and returns the text it gave, sent back
// through a pipe; the child must then exit with status 0, which the test
// checks. work may _exit with another status for a step that failed.
inline std::string TextFromChild(const std::function<std::string()>& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const std::string text = work();
    if (write(pipeEnds[1], text.data(), text.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string text;
  char chunk[512];
  for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
    text.append(chunk, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return text;
}

}  // namespace tessary::testing
