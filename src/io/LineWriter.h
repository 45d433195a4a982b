// Buffered output: writes text (lines ending in CR LF, or messages) to a file
// through a buffer of its own, checking every write, the flush and the close,
// so that a full disk, a closed stream or a broken pipe is never taken for
// success. It serves the output file, the staged files and the CLI's
// standard streams.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "io/BufferSize.h"
#include "io/File.h"
#include "io/ShortCopy.h"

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
    // A row is mostly pieces of a few bytes, copied here without a call.
    char* to = buffer_.get() + used_;
    if (piece.size() > kShort) {
      std::memcpy(to, piece.data(), piece.size());
    } else {
      CopyAtMost32(to, piece);
    }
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
  // Appends the pieces one after another, in one copy into the buffer when
  // they fit there.
  void Write(std::initializer_list<std::string_view> pieces);
  // Ends the current line with CR LF.
  void EndLine() { Write(std::string_view("\r\n", 2)); }

  // Bytes past every reservation that its caller may write over with
  // fixed-size moves that run past the reservation's end; they do not count
  // as written.
  static constexpr size_t kSlack = 32;

  // Room for the next size bytes straight in the buffer, for a caller that
  // assembles them in place: they count as written, and the caller fills
  // every one of them before the next call; kSlack bytes after them may be
  // written over too. Null, with nothing written, when size is larger than
  // the buffer. Throws FileError.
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

  // Writes size bytes of data to the file. Throws FileError.
  void Send(const char* data, size_t size);
  void WriteLarge(std::string_view piece);
  void WriteRepeatedLarge(char c, size_t count);

  File& file_;
  std::string reportPath_;
  std::unique_ptr<char[]> buffer_;  // not zero-filled: only the bytes written are read; kSlack
                                    // bytes past its size
  size_t used_ = 0;
};

}  // namespace tessary
