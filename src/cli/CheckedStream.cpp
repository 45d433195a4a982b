#include "cli/CheckedStream.h"

#include <algorithm>

namespace tessary::cli {

CheckedStream::CheckedStream(StandardStream stream, std::string streamName)
    : file_(CurrentSystem().Adopt(stream)), writer_(file_, std::move(streamName)) {}

void CheckedStream::Write(std::string_view text) {
  if (text.empty()) return;
  written_ = true;
  Checked([&] { writer_.Write(text); });
}

void CheckedStream::Write(std::initializer_list<std::string_view> pieces) {
  if (std::all_of(pieces.begin(), pieces.end(), [](std::string_view p) { return p.empty(); })) {
    return;
  }
  written_ = true;
  // One check for all of them.
  Checked([&] { writer_.Write(pieces); });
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
