// Checks that no temporary file of a run is left in a folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/StagedFile.h"

namespace tessary::testing {

inline void ExpectNoTemporaryFile(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_FALSE(IsStagedFileName(entry.path().filename().string())) << entry.path();
  }
}

}  // namespace tessary::testing
