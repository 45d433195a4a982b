// Buffered output: writes text (lines ending in CR LF, or messages) to a file
// through a buffer of its own, checking every write, the flush and the close,
// so that a full disk, a closed stream or a broken pipe is never taken for
// success. It serves the output file, the staged files and the CLI's
// standard streams.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "io/BufferSize.h"
#include "io/File.h"

namespace tessary {

class LineWriter {
 public:
  // Writes to file, open for writing; failures are reported against
  // reportPath. REQUIRES: file outlives the writer.
  LineWriter(File& file, std::string reportPath);
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // Appends bytes to the current line.
  void Write(std::string_view piece) {
    if (piece.size() > kIoBufferSize - used_) {
      WriteLarge(piece);
      return;
    }
    Copy(buffer_.get() + used_, piece.data(), piece.size());
    used_ += piece.size();
  }
  void Write(char c) {
    if (used_ == kIoBufferSize) Flush();
    buffer_[used_++] = c;
  }
  // Appends count copies of c.
  void WriteRepeated(char c, size_t count) {
    if (count > kShort || count > kIoBufferSize - used_) {
      WriteRepeatedLarge(c, count);
      return;
    }
    char* p = buffer_.get() + used_;
    used_ += count;
    while (count-- > 0) *p++ = c;
  }
  // Ends the current line with CR LF.
  void EndLine() { Write(std::string_view("\r\n", 2)); }

  // Room for the next size bytes straight in the buffer, for a caller that
  // assembles them in place: they count as written, and the caller fills
  // every one of them before the next call. Null, with nothing written,
  // when size is larger than the buffer. Throws FileError.
  char* Reserve(size_t size) {
    if (size > kIoBufferSize - used_) {
      if (size > kIoBufferSize) return nullptr;
      Flush();
    }
    char* room = buffer_.get() + used_;
    used_ += size;
    return room;
  }

  // Writes out what is buffered. Throws FileError ("Disk full" when space runs out).
  void Flush();
  // Flushes and closes the file. Throws FileError.
  void Close();

 private:
  static constexpr size_t kShort = 16;

  // Copies size bytes. A row is mostly pieces of a few bytes, which are
  // copied here without a call: as two fixed-size moves that overlap when the
  // piece is shorter than both, so no byte outside the piece is read or written.
  static void Copy(char* to, const char* from, size_t size) {
    if (size > kShort) {
      std::memcpy(to, from, size);
    } else if (size >= 8) {
      Move<8>(to, from, size);
    } else if (size >= 4) {
      Move<4>(to, from, size);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  }
  template <size_t kStep>
  static void Move(char* to, const char* from, size_t size) {
    char head[kStep], tail[kStep];
    std::memcpy(head, from, kStep);
    std::memcpy(tail, from + size - kStep, kStep);
    std::memcpy(to, head, kStep);
    std::memcpy(to + size - kStep, tail, kStep);
  }

  // Writes size bytes of data to the file. Throws FileError.
  void Send(const char* data, size_t size);
  void WriteLarge(std::string_view piece);
  void WriteRepeatedLarge(char c, size_t count);

  File& file_;
  std::string reportPath_;
  std::unique_ptr<char[]> buffer_;  // not zero-filled: only the bytes written are read
  size_t used_ = 0;
};

}  // namespace tessary
