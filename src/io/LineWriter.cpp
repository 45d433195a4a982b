/*
 * Handles the writer's slow paths: pieces or runs larger than the buffer's free room, flushing and
 * closing. All output reaches the file through Send, so every failure names reportPath_.
 */
#include "io/LineWriter.h"

#include <algorithm>

#include "io/BufferSize.h"
#include "io/FileError.h"
#include "io/System.h"

namespace tessary {

LineWriter::LineWriter(File& file, std::string reportPath)
    : file_(file), reportPath_(std::move(reportPath)), buffer_(new char[kIoBufferSize + kSlack]) {}

void LineWriter::WriteRepeatedLarge(char c, size_t count) {
  while (count > 0) {
    // Fills in chunks, flushing only when full: 10 copies with 4 bytes free write 4, flush, then
    // 6.
    if (used_ == kIoBufferSize) Flush();
    size_t n = std::min(count, kIoBufferSize - used_);
    std::memset(buffer_.get() + used_, c, n);
    used_ += n;
    count -= n;
  }
}

void LineWriter::WriteLarge(std::string_view piece) {
  Flush();
  // A piece that fits an empty buffer stays there to join later writes; a larger one goes straight
  // out.
  if (piece.size() <= kIoBufferSize) {
    std::memcpy(buffer_.get(), piece.data(), piece.size());
    used_ = piece.size();
    return;
  }
  Send(piece.data(), piece.size());
}

void LineWriter::Write(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  // Null only when the total exceeds the whole buffer; then each piece goes singly.
  if (char* p = Reserve(size)) {
    for (const std::string_view piece : pieces) p = CopyShort(p, piece);
    return;
  }
  for (const std::string_view piece : pieces) Write(piece);
}

void LineWriter::Flush() {
  if (used_ == 0) return;
  // Emptied first: after a failed write the bytes are lost either way, and a
  // second Flush must not send them again.
  const size_t size = used_;
  used_ = 0;
  Send(buffer_.get(), size);
}

void LineWriter::Send(const char* data, size_t size) {
  CurrentSystem().Write(file_, data, size, reportPath_);
}

void LineWriter::Close() {
  Flush();
  if (const int err = CurrentSystem().Close(file_)) throw ErrorFromErrno(err, reportPath_);
}

}  // namespace tessary
