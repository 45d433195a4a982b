// An output file that only appears under its name once it is complete and on
// disk, so a failure never leaves a partial file nor destroys the earlier one.
#pragma once

#include <memory>
#include <string>

#include "io/LineWriter.h"
#include "io/TemporaryFile.h"

namespace tessary {

class StagedFile {
 public:
  // Prepares a temporary file for path. Throws FileError against path.
  explicit StagedFile(std::string path);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  LineWriter& Writer() { return *writer_; }

  // Writes everything in holds, read from the file from, and closes in.
  // Throws FileError against from or the staged path.
  void CopyFrom(FileHandle in, const std::string& from);

  // Writes out what is buffered and puts the file in place of path. Throws FileError.
  void Commit();

 private:
  // Declared first so it is destroyed last: the writer's handle closes before the file goes.
  TemporaryFile file_;
  std::unique_ptr<LineWriter> writer_;
};

}  // namespace tessary
