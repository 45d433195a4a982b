#include "workbook/SilencedStandardError.h"

#include <utility>

namespace tessary {

// Safe in our programs because the stream is changed and given back on the
// one thread that runs the workbook, and no other thread of theirs writes to
// standard error meanwhile: the window does all its work on its one thread,
// the command line writes its messages from the run's thread only, after the
// library has returned. Standard error is unbuffered, so nothing written
// before waits to be flushed into the null device.
SilencedStandardError::SilencedStandardError() : system_(CurrentSystem()) {
  File saved, null;
  if (system_.Duplicate(StandardStream::Error, &saved) != 0 ||
      system_.Open("/dev/null", Opening::Writing, &null) != 0 ||
      system_.Redirect(null, StandardStream::Error) != 0) {
    return;
  }
  saved_ = std::move(saved);
}

SilencedStandardError::~SilencedStandardError() {
  if (!saved_.IsOpen()) return;
  // Once more should the first attempt fail: every later message needs the stream.
  if (system_.Redirect(saved_, StandardStream::Error) != 0) {
    system_.Redirect(saved_, StandardStream::Error);
  }
}

}  // namespace tessary
