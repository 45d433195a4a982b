#include "io/StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "io/FileError.h"

namespace tessary {

StagedFile::StagedFile(std::string path)
    : file_(path), writer_(std::make_unique<LineWriter>(file_.OpenForWriting(), std::move(path))) {}

void StagedFile::CopyFrom(FileHandle in, const std::string& from) {
  char buffer[8192];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
    writer_->Write(std::string_view(buffer, got));
  }
  if (std::ferror(in.get())) throw ErrorFromErrno(errno, from);
}

void StagedFile::Commit() {
  writer_->Close();
  file_.Commit();
}

}  // namespace tessary
