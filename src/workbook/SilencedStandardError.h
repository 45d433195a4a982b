// Standard error held at the null device while the workbook library works:
// the library prints its own lines there when a write fails ("[ERROR]...",
// naming the file it knows, /proc/self/fd/N), and the run already says what
// failed, once, naming the workbook.
#pragma once

#include "io/File.h"
#include "io/System.h"

namespace tessary {

class SilencedStandardError {
 public:
  // Points standard error at the null device. Where the system cannot, the
  // library's lines are shown as they come; nothing else changes.
  SilencedStandardError();
  // Points it back at the stream it was in.
  ~SilencedStandardError();
  SilencedStandardError(const SilencedStandardError&) = delete;
  SilencedStandardError& operator=(const SilencedStandardError&) = delete;

 private:
  System& system_;
  File saved_;  // closed when nothing was silenced
};

}  // namespace tessary
