#include "io/StagedFile.h"

namespace tessary {

StagedFile::StagedFile(std::string path)
    : file_(path), writer_(std::make_unique<LineWriter>(file_.OpenForWriting(), std::move(path))) {}

void StagedFile::Commit() {
  writer_->Close();
  file_.Commit();
}

}  // namespace tessary
