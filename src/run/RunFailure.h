// How a run step's failure reaches the host: every exception ends as one message.
#pragma once

#include <exception>
#include <new>
#include <string>
#include <utility>

#include "io/FileError.h"
#include "run/RunHost.h"

namespace tessary {

// Calls step and returns true, or reports what it threw through host and
// returns false; a FileError comes with advice(failure), the line that
// says what to do about it. Nothing escapes: an exception through the
// window's event loop would end the program without a word.
template <typename Step, typename Advice>
bool ReportingFailures(RunHost& host, Step&& step, Advice&& advice) {
  try {
    step();
    return true;
  } catch (const FileError& failure) {
    std::string said;
    try {
      said = advice(failure);
    } catch (...) {
      // Advice helps; it is never a second failure. The message goes without it.
    }
    host.ReportFailure(failure.what(), said);
  } catch (const std::bad_alloc&) {
    host.ReportFailure(KindText(ErrorKind::OutOfMemory), "");
  } catch (const std::exception& unexpected) {
    host.ReportFailure(unexpected.what(), "");
  } catch (...) {
    host.ReportFailure("Unexpected failure", "");
  }
  return false;
}

// ReportingFailures with no advice for any failure.
template <typename Step>
bool ReportingFailures(RunHost& host, Step&& step) {
  return ReportingFailures(host, std::forward<Step>(step),
                           [](const FileError&) { return std::string(); });
}

}  // namespace tessary
