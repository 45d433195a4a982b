// An output file that only appears under its name once it is complete, so a
// failure never leaves a partial file nor destroys the earlier one.
#pragma once

#include <memory>
#include <string>

#include "text/LineWriter.h"

namespace tessary {

class StagedFile {
 public:
  // Creates a temporary file beside path. Throws FileError against path.
  explicit StagedFile(std::string path);
  // Removes the temporary file unless Commit() succeeded.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  LineWriter& Writer() { return *writer_; }

  // Closes the temporary file and renames it over path. Throws FileError.
  void Commit();

 private:
  std::string path_;
  std::string temporaryPath_;
  std::unique_ptr<LineWriter> writer_;
  bool committed_ = false;
};

}  // namespace tessary
