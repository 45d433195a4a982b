#include "workbook/SilencedStandardError.h"

namespace tessary {

// Safe in our programs because the stream is changed and given back on the
// one thread that runs the workbook, and no other thread of theirs writes to
// standard error meanwhile: the window does all its work on its one thread,
// the command line writes its messages from the run's thread only, after the
// library has returned. Standard error is unbuffered, so nothing written
// before waits to be flushed into the null device.
SilencedStandardError::SilencedStandardError() : system_(CurrentSystem()) {
  if (system_.SilenceStandardError(&saved_) != 0) saved_ = File();
}

SilencedStandardError::~SilencedStandardError() {
  if (!saved_.IsOpen()) return;
  // Once more should the first attempt fail: every later message needs the stream.
  if (system_.RestoreStandardError(saved_) != 0) system_.RestoreStandardError(saved_);
}

}  // namespace tessary
