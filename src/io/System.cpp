#include "io/System.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "io/FileError.h"
#include "io/Paths.h"
#include "io/PosixSystem.h"
#include "io/RetryingSystem.h"

namespace tessary {
namespace {

// Made on first use, so that no other static's constructor finds it unmade,
// and never destroyed: the C library may flush a file of ours at exit.
PosixSystem& RealSystem() {
  static PosixSystem* const real = new PosixSystem;
  return *real;
}

System* current = nullptr;  // nullptr for the real one

// The umask that the process started with, read before main. umask(2) reads
// it only by setting it, and between setting it and setting it back another
// thread's new files would get the wrong bits; before main the process has
// one thread (our programs start theirs in main or later, and no library
// they link starts one while it loads), and no static initializer of ours
// makes a file, so the moment harms nothing here. The web page's C library
// keeps a umask that starts at 0777 and that its file system never applies:
// there, as where nothing tells, new files are the owner's alone.
#if defined(__EMSCRIPTEN__)
const unsigned startingUmask = 077;
#else
const unsigned startingUmask = [] {
  const mode_t mask = umask(077);
  umask(mask);
  return static_cast<unsigned>(mask & 0777);
}();
#endif

System& Behind() { return current != nullptr ? *current : RealSystem(); }

// The whole of an ACL, by read(data, size, &length) as ReadAccessAcl reads
// one; none gives an empty one. Throws FileError against reportPath.
template <typename Read>
std::string ReadWholeAcl(Read&& read, const std::string& reportPath) {
  for (;;) {
    size_t length = 0;
    if (const int err = read(nullptr, 0, &length)) {
      if (err != ENODATA && err != ENOTSUP) throw ErrorFromErrno(err, reportPath);
      return {};
    }
    std::string value(length, '\0');
    const int err = read(value.data(), value.size(), &length);
    if (err == 0) {
      value.resize(length);
      return value;
    }
    if (err != ERANGE) throw ErrorFromErrno(err, reportPath);  // ERANGE: it grew; ask again
  }
}

}  // namespace

File System::OpenForReading(const std::string& path, FileInfo* info) {
  File file;
  if (const int err = Open(path, Opening::Reading, &file)) throw ErrorFromErrno(err, path);
  // Only ordinary files are read, so a FIFO, a device or a socket is refused
  // before any read could block or never end.
  FileInfo status;
  if (Status(file, &status) != 0 || status.kind != FileKind::Regular) {
    throw FileError(ErrorKind::PathFileAccessError, path);
  }
  if (info != nullptr) *info = status;
  return file;
}

File System::Adopt(StandardStream stream) {
  return File(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO);
}

size_t System::ReadAt(const File& file, char* data, size_t size, uint64_t offset,
                      const std::string& path) {
  size_t got = 0;
  if (const int err = ReadSome(file, data, size, offset, &got)) throw ErrorFromErrno(err, path);
  return got;
}

void System::Write(const File& file, const char* data, size_t size, const std::string& path) {
  while (size > 0) {
    size_t written = 0;
    if (const int err = WriteSome(file, data, size, &written)) throw ErrorFromErrno(err, path);
    // A write that took nothing but reported no error would repeat forever.
    if (written == 0) throw ErrorFromErrno(EIO, path);
    data += written;
    size -= written;
  }
}

std::string System::NameOfOpenFile(const File& file) {
  return JoinPath("/proc/self/fd", std::to_string(file.Descriptor()));
}

std::string System::AccessAcl(const std::string& path, const std::string& reportPath) {
  return ReadWholeAcl([&](char* data, size_t size,
                          size_t* length) { return ReadAccessAcl(path, data, size, length); },
                      reportPath);
}

std::string System::DefaultAcl(const File& folder, const std::string& reportPath) {
  return ReadWholeAcl([&](char* data, size_t size,
                          size_t* length) { return ReadDefaultAcl(folder, data, size, length); },
                      reportPath);
}

unsigned System::Umask() {
  // /proc tells the umask of now, which the program may have changed since
  // it started; without /proc, the one it started with.
  const unsigned untold = startingUmask;
  File status;
  if (Open("/proc/self/status", Opening::Reading, &status) != 0) return untold;
  std::string text;
  char chunk[4096];
  size_t got = 0;
  while (ReadSome(status, chunk, sizeof chunk, text.size(), &got) == 0 && got > 0) {
    text.append(chunk, got);
  }
  const std::string_view key = "\nUmask:";
  const size_t at = text.find(key);
  if (at == std::string::npos) return untold;
  char* end = nullptr;
  const unsigned long mask = std::strtoul(text.c_str() + at + key.size(), &end, 8);
  return end == text.c_str() + at + key.size() ? untold : static_cast<unsigned>(mask & 0777);
}

System& CurrentSystem() {
  static RetryingSystem* const retrying = new RetryingSystem(Behind);  // as RealSystem()
  return *retrying;
}

System* ReplaceSystem(System* system) {
  System* const replaced = &Behind();
  current = system;
  return replaced;
}

}  // namespace tessary
