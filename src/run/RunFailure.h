// How a run step's failure reaches the host: every exception ends as one message.
#pragma once

#include <exception>
#include <new>

#include "io/FileError.h"
#include "run/RunHost.h"

namespace tessary {

// Calls step and returns true, or reports what it threw through host and
// returns false. Nothing escapes: an exception through the window's event
// loop would end the program without a word.
template <typename Step>
bool ReportingFailures(RunHost& host, Step&& step) {
  try {
    step();
    return true;
  } catch (const FileError& failure) {
    host.ReportFailure(failure.what());
  } catch (const std::bad_alloc&) {
    host.ReportFailure(KindText(ErrorKind::OutOfMemory));
  } catch (const std::exception& unexpected) {
    host.ReportFailure(unexpected.what());
  } catch (...) {
    host.ReportFailure("Unexpected failure");
  }
  return false;
}

}  // namespace tessary
