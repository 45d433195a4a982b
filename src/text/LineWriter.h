// Line output: writes lines ending in CR LF to a file through a buffer of its own,
// checking every write, the flush and the close.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "text/BufferSize.h"
#include "text/Platform.h"

namespace tessary {

class LineWriter {
 public:
  // Takes an open file; failures are reported against reportPath.
  LineWriter(FileHandle file, std::string reportPath);
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // Appends bytes to the current line.
  void Write(std::string_view piece) {
    if (piece.size() > kIoBufferSize - used_) {
      WriteLarge(piece);
      return;
    }
    if (piece.empty()) return;  // an empty view may have no data pointer at all
    std::memcpy(buffer_.get() + used_, piece.data(), piece.size());
    used_ += piece.size();
  }
  void Write(char c) {
    if (used_ == kIoBufferSize) Flush();
    buffer_[used_++] = c;
  }
  // Appends count copies of c.
  void WriteRepeated(char c, size_t count);
  // Ends the current line with CR LF.
  void EndLine() { Write(std::string_view("\r\n", 2)); }

  // Flushes and closes the file. Throws FileError ("Disk full" when space runs out).
  void Close();

 private:
  void Flush();
  void WriteLarge(std::string_view piece);

  FileHandle file_;
  std::string reportPath_;
  std::unique_ptr<char[]> buffer_;  // not zero-filled: only the bytes written are read
  size_t used_ = 0;
};

}  // namespace tessary
