// The system calls of the core that a signal can interrupt, made in one
// place: each is made again after EINTR and a short write is continued, so
// that a signal whose handler returns (a debugger, a stop and continue)
// changes nothing. Tests can plant a failure before any attempt here.
#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>

namespace tessary {

// For tests: asked before every attempt of a call made here, with the
// call's name ("write", "fsync", ...); a nonzero answer is the errno that the
// attempt fails with instead of being made. An empty function plants nothing.
using SystemCallFault = std::function<int(const char* call)>;
void PlantSystemCallFault(SystemCallFault fault);

// For tests: the most bytes that one write attempt passes to the system, so
// that every write comes back short; 0 for no limit.
void LimitWriteAttempts(size_t bytes);

namespace detail {
// The errno that the planted fault gives for call, or 0.
int PlantedFault(const char* call);
}  // namespace detail

// Makes call(), named name, until it ends otherwise than by EINTR, and
// gives what it gave last; errno is as that attempt left it.
template <typename Call>
auto Retried(const char* name, Call&& call) -> decltype(call()) {
  for (;;) {
    decltype(call()) result;
    if (const int fault = detail::PlantedFault(name)) {
      errno = fault;
      result = -1;
    } else {
      result = call();
    }
    if (result != -1 || errno != EINTR) return result;
  }
}

// Writes all size bytes of data to fd, however many attempts that takes.
// Returns false with errno set when the system refuses.
bool WriteAll(int fd, const char* data, size_t size);

}  // namespace tessary
