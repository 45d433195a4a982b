#include "text/SystemCall.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace tessary {
namespace {

SystemCallFault planted;
size_t writeLimit = 0;

}  // namespace

void PlantSystemCallFault(SystemCallFault fault) { planted = std::move(fault); }

void LimitWriteAttempts(size_t bytes) { writeLimit = bytes; }

int detail::PlantedFault(const char* call) {
  if (!planted) return 0;
  // A copy, so that the fault may plant another while it runs.
  const SystemCallFault fault = planted;
  return fault(call);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const size_t attempt = writeLimit > 0 ? std::min(size, writeLimit) : size;
    const ssize_t written = Retried("write", [&] { return ::write(fd, data, attempt); });
    if (written < 0) return false;
    // A write that took nothing but reported no error would repeat forever.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace tessary
