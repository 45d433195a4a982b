/*
 * Stages output in a temporary file beside path; Commit renames it over path, otherwise the
 * destructor removes it.
 */
#include "output/StagedFile.h"

namespace tessary {

StagedFile::StagedFile(std::string path) : path_(std::move(path)) {
  FileHandle file = CreateTemporaryBeside(path_, &temporaryPath_);
  writer_ = std::make_unique<LineWriter>(std::move(file), path_);
}

StagedFile::~StagedFile() {
  if (committed_) return;
  writer_.reset();
  RemoveQuietly(temporaryPath_);
}

void StagedFile::Commit() {
  writer_->Close();
  ReplaceWith(temporaryPath_, path_);
  // Set only after the rename returns, so a failed rename still leaves the temporary file to the
  // destructor.
  committed_ = true;
}

}  // namespace tessary
