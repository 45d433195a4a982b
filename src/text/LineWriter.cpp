#include "text/LineWriter.h"

#include <algorithm>
#include <cerrno>

#include "text/BufferSize.h"
#include "text/FileError.h"
#include "text/SystemCall.h"

namespace tessary {
LineWriter::LineWriter(FileHandle file, std::string reportPath)
    : file_(std::move(file)), reportPath_(std::move(reportPath)), buffer_(new char[kIoBufferSize]) {
  // The buffer here is the only one: the bytes go straight to the descriptor,
  // and stdio, holding none, only closes it.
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
  Send(piece.data(), piece.size());
}

void LineWriter::Flush() {
  if (used_ == 0) return;
  Send(buffer_.get(), used_);
  used_ = 0;
}

void LineWriter::Send(const char* data, size_t size) {
  if (!WriteAll(fileno(file_.get()), data, size)) throw ErrorFromErrno(errno, reportPath_);
}

void LineWriter::Close() {
  Flush();
  errno = 0;
  const int failed = std::fclose(file_.release());
  // Every byte went out through write, which reported any failure; an
  // interrupted close has still closed the descriptor on Linux.
  if (failed != 0 && errno != EINTR) throw ErrorFromErrno(errno ? errno : EIO, reportPath_);
}

}  // namespace tessary
