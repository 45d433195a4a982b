// The version of a file that one task reads more than once: each read must
// find the version that the first found, or the task would put what one
// version holds beside what another holds.
#pragma once

#include <optional>
#include <string>

#include "io/File.h"
#include "io/System.h"

namespace tessary {

// Throws ChangedWhileRead(path) unless file, open on path, is still of
// version (FileInfo::SameVersionAs). Throws FileError.
void CheckVersion(const File& file, const FileInfo& version, const std::string& path);

// One version of a file, taken by its first read and checked by every later one.
class FileVersion {
 public:
  // Takes the version of file, open on path, on the first call; on every
  // later call, checks file against it (CheckVersion). Throws FileError.
  void Check(const File& file, const std::string& path);

 private:
  std::optional<FileInfo> version_;
};

}  // namespace tessary
