// Standard output and standard error as the CLI writes them: through the
// core's checked writer, keeping the first failure instead of throwing it, so
// that the run's messages still reach the other stream and the exit status
// tells of the loss.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "io/File.h"
#include "io/FileError.h"
#include "io/LineWriter.h"
#include "io/System.h"

namespace tessary::cli {

class CheckedStream {
 public:
  // Writes to stream; streamName stands for it in messages, such as "standard output".
  CheckedStream(StandardStream stream, std::string streamName);
  CheckedStream(const CheckedStream&) = delete;
  CheckedStream& operator=(const CheckedStream&) = delete;

  // Appends text. After the first failed write nothing more is written.
  void Write(std::string_view text);
  // Appends the pieces one after another, as Write would each.
  void Write(std::initializer_list<std::string_view> pieces);

  // Room for size bytes straight in the stream's buffer, for a caller that
  // fills every one of them before its next call; they count as written.
  // Null, with nothing written, after a failure or when they do not fit in
  // the buffer: the caller then writes them with Write.
  // Inline: the CLI reserves room for every coverage warning.
  char* Reserve(size_t size) {
    char* room = nullptr;
    Checked([&] { room = writer_.Reserve(size); });
    if (room != nullptr) written_ = true;
    return room;
  }

  // Writes out what is buffered. Returns false once any write has failed.
  bool Flush();

  // Flushes and, when anything was written, closes the stream. Returns
  // false when a write or the close failed.
  bool Close();

  // The first failure, as the run words its own: "Disk full: standard output".
  // REQUIRES: a write or the close failed.
  const std::string& FailureMessage() const { return failure_; }

 private:
  // Does step unless a step failed before; keeps the message of a failure.
  template <typename Step>
  void Checked(Step&& step) {
    if (!failure_.empty()) return;
    try {
      step();
    } catch (const FileError& error) {
      failure_ = error.what();
    }
  }

  File file_;
  LineWriter writer_;
  bool written_ = false;  // whether any text was given to Write
  std::string failure_;   // empty while all is well
};

}  // namespace tessary::cli
