#include "cli/CheckedOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/FileError.h"
#include "text/SystemCall.h"

namespace tessary::cli {
namespace {

// Large enough that hundreds of thousands of warnings cost a few system calls each 64 KiB.
constexpr size_t kBufferSize = 1 << 16;

}  // namespace

CheckedOutput::CheckedOutput(int fd, std::string streamName)
    : fd_(fd), streamName_(std::move(streamName)), buffer_(kBufferSize) {}

void CheckedOutput::Write(std::string_view text) {
  if (text.empty()) return;  // an empty view may have no data pointer at all
  written_ = true;
  if (text.size() > buffer_.size() - used_) {
    Flush();
    if (text.size() >= buffer_.size()) {
      WriteOut(text.data(), text.size());
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

bool CheckedOutput::Flush() {
  WriteOut(buffer_.data(), used_);
  used_ = 0;
  return error_ == 0;
}

bool CheckedOutput::Close() {
  if (!Flush()) return false;
  // close() is where a file system may report a write it had deferred; with
  // nothing written there is nothing to lose, even on a stream never open.
  // An interrupted close has still closed the descriptor on Linux.
  if (written_ && ::close(fd_) != 0 && errno != EINTR) error_ = errno;
  return error_ == 0;
}

std::string CheckedOutput::FailureMessage() const {
  return ErrorFromErrno(error_, streamName_).what();
}

void CheckedOutput::WriteOut(const char* data, size_t size) {
  if (error_ == 0 && !WriteAll(fd_, data, size)) error_ = errno;
}

}  // namespace tessary::cli
