#include "io/MappedFile.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "io/FileError.h"
#include "io/System.h"

namespace tessary {
namespace {

// The ranges of the maps alive now, which the SIGBUS handler looks up. A few
// files are open at once; the table is fixed so that the handler needs no lock.
struct Guard {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  volatile bool lost = false;
};
constexpr int kGuards = 16;
Guard guards[kGuards];
uintptr_t pageSize = 4096;
struct sigaction previous;
const volatile bool kNeverLost = false;

// A SIGBUS inside a guarded map means its file shrank under it. The handler
// maps zero pages over the rest of the map, so the access that faulted reads
// a zero when the handler returns, and marks the map lost. mmap is not on
// POSIX's list of async-signal-safe calls, but on Linux it is the bare system
// call, which takes no lock of the process's own; a fault elsewhere goes to
// whatever handled SIGBUS before, or ends the process as it would have.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Guard& guard : guards) {
    const uintptr_t begin = guard.begin.load(std::memory_order_acquire);
    const uintptr_t end = guard.end.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= end) continue;
    const uintptr_t page = address & ~(pageSize - 1);
    if (mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
      break;
    }
    guard.lost = true;
    return;
  }
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  } else {
    ::signal(SIGBUS, SIG_DFL);  // the access faults again on return and ends the process
  }
}

void InstallHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previous);
  });
}

}  // namespace

MappedFile::MappedFile(const File& file, const std::string& path, size_t largest)
    : file_(file), lost_(&kNeverLost), path_(path) {
  FileInfo info;
  if (const int err = CurrentSystem().Status(file, &info)) throw ErrorFromErrno(err, path);
  if (static_cast<uint64_t>(info.size) > largest) throw ErrorFromErrno(EFBIG, path);
  size_ = static_cast<size_t>(info.size);
  // A size of 0 may also be a file whose size the system does not know
  // (/proc, /sys), and some file systems cannot map: those are read whole.
  if (size_ == 0 || !Map()) ReadWhole(largest);
}

bool MappedFile::Map() {
  InstallHandler();
  for (guard_ = 0; guard_ < kGuards; ++guard_) {
    uintptr_t free = 0;
    if (guards[guard_].begin.compare_exchange_strong(free, 1)) break;  // claimed, not yet live
  }
  if (guard_ == kGuards) {
    guard_ = -1;
    return false;
  }
  // The map stays here rather than in System: its pages are guarded by the
  // SIGBUS handler above, which must know every map's range.
  void* map = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file_.Descriptor(), 0);
  if (map == MAP_FAILED) {
    guards[guard_].begin.store(0);
    guard_ = -1;
    return false;
  }
  madvise(map, size_, MADV_SEQUENTIAL);
  data_ = static_cast<const char*>(map);
  Guard& guard = guards[guard_];
  guard.lost = false;
  lost_ = &guard.lost;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(map);
  guard.end.store(begin + ((size_ + pageSize - 1) & ~(pageSize - 1)), std::memory_order_release);
  guard.begin.store(begin, std::memory_order_release);
  return true;
}

void MappedFile::ReadWhole(size_t largest) {
  char chunk[1 << 16];
  // From the start, whatever the descriptor's offset: one descriptor may be
  // read twice. Never more than largest bytes and the one beyond them that
  // shows there are more.
  while (const size_t got = CurrentSystem().ReadAt(
             file_, chunk, std::min(sizeof chunk - 1, largest - copy_.size()) + 1, copy_.size(),
             path_)) {
    copy_.append(chunk, got);
    if (copy_.size() > largest) throw ErrorFromErrno(EFBIG, path_);
  }
  data_ = copy_.data();
  size_ = copy_.size();
}

MappedFile::~MappedFile() {
  if (guard_ < 0) return;
  munmap(const_cast<char*>(data_), size_);
  guards[guard_].end.store(0, std::memory_order_release);
  guards[guard_].begin.store(0, std::memory_order_release);
}

void MappedFile::ReleaseBefore(size_t offset) {
  const size_t page = offset & ~static_cast<size_t>(pageSize - 1);
  if (guard_ < 0 || page <= released_) return;
  madvise(const_cast<char*>(data_) + released_, page - released_, MADV_DONTNEED);
  released_ = page;
}

void MappedFile::CheckAtEnd(long line) const {
  Check(line);
  if (guard_ < 0) return;  // a copy cannot shrink
  FileInfo now;
  if (CurrentSystem().Status(file_, &now) != 0 || static_cast<size_t>(now.size) < size_) {
    Fail(line);
  }
}

void MappedFile::Fail(long line) const {
  throw FileError(ErrorKind::System, path_, line, "File shrank while it was read");
}

}  // namespace tessary
