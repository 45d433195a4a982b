#include "cli/CheckedStream.h"

#include "io/FileError.h"
#include "io/ShortCopy.h"

namespace tessary::cli {

CheckedStream::CheckedStream(StandardStream stream, std::string streamName)
    : file_(CurrentSystem().Adopt(stream)), writer_(file_, std::move(streamName)) {}

template <typename Step>
void CheckedStream::Checked(Step&& step) {
  if (!failure_.empty()) return;
  try {
    step();
  } catch (const FileError& error) {
    failure_ = error.what();
  }
}

void CheckedStream::Write(std::string_view text) {
  if (text.empty()) return;
  written_ = true;
  Checked([&] { writer_.Write(text); });
}

void CheckedStream::Write(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  if (size == 0) return;
  written_ = true;
  // One check for all of them; most often they are copied in place at once.
  Checked([&] {
    if (char* p = writer_.Reserve(size)) {
      for (const std::string_view piece : pieces) p = CopyShort(p, piece);
      return;
    }
    for (const std::string_view piece : pieces) writer_.Write(piece);
  });
}

bool CheckedStream::Flush() {
  Checked([&] { writer_.Flush(); });
  return failure_.empty();
}

bool CheckedStream::Close() {
  if (!Flush()) return false;
  // close() is where a file system may report a write it had deferred; with
  // nothing written there is nothing to lose, even on a stream never open.
  if (written_) Checked([&] { writer_.Close(); });
  return failure_.empty();
}

}  // namespace tessary::cli
