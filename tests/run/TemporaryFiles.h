// Checks that no temporary file of a run is left in a folder, and waits
// for a run in another process to be writing its files there.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "io/StagedFile.h"

namespace tessary::testing {

inline void ExpectNoTemporaryFile(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_FALSE(IsStagedFileName(entry.path().filename().string())) << entry.path();
  }
}

// How many files of folder process pid holds open, other than its inputs
// (notes.txt, the learner's folder) and the folder itself: the outputs,
// unnamed or not, while the run writes them.
inline int OutputsOpenIn(pid_t pid, const std::string& folder) {
  int open = 0;
  std::error_code ec;
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    if (!ec && target.rfind(folder + "/", 0) == 0 &&
        target.find("notes.txt") == std::string::npos &&
        target.find("/learner") == std::string::npos && target != folder + "/") {
      ++open;
    }
  }
  return open;
}

// Waits until process pid holds at least count outputs open in folder, or
// for 20 seconds, which only turns a run that never gets there into a
// failure of the test's own checks.
inline void WaitForOutputsOpen(pid_t pid, const std::string& folder, int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (OutputsOpenIn(pid, folder) < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

}  // namespace tessary::testing
