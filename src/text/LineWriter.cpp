#include "text/LineWriter.h"

#include <algorithm>
#include <cerrno>

#include "text/BufferSize.h"
#include "text/FileError.h"

namespace tessary {
LineWriter::LineWriter(FileHandle file, std::string reportPath)
    : file_(std::move(file)), reportPath_(std::move(reportPath)), buffer_(new char[kIoBufferSize]) {
  // The buffer here is the only one; stdio's own would copy every byte twice.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

void LineWriter::WriteRepeatedLarge(char c, size_t count) {
  while (count > 0) {
    if (used_ == kIoBufferSize) Flush();
    size_t n = std::min(count, kIoBufferSize - used_);
    std::memset(buffer_.get() + used_, c, n);
    used_ += n;
    count -= n;
  }
}

void LineWriter::WriteLarge(std::string_view piece) {
  Flush();
  if (piece.size() <= kIoBufferSize) {
    std::memcpy(buffer_.get(), piece.data(), piece.size());
    used_ = piece.size();
    return;
  }
  errno = 0;
  if (std::fwrite(piece.data(), 1, piece.size(), file_.get()) != piece.size()) {
    throw ErrorFromErrno(errno ? errno : EIO, reportPath_);
  }
}

void LineWriter::Flush() {
  if (used_ == 0) return;
  errno = 0;
  if (std::fwrite(buffer_.get(), 1, used_, file_.get()) != used_) {
    throw ErrorFromErrno(errno ? errno : EIO, reportPath_);
  }
  used_ = 0;
}

void LineWriter::Close() {
  Flush();
  errno = 0;
  int failed = std::fclose(file_.release());
  if (failed != 0) throw ErrorFromErrno(errno ? errno : EIO, reportPath_);
}

}  // namespace tessary
