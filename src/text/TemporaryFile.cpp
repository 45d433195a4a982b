#include "text/TemporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "text/FileError.h"
#include "text/InterruptCleanup.h"

namespace tessary {
namespace {

// Short and of fixed length, so that it never makes a legal target name too
// long; hidden, because it only ever exists for a moment or after a kill.
constexpr std::string_view kPrefix = ".tessary-";
constexpr size_t kRandomLength = 8;

std::string RandomName() {
  // Uniqueness matters, not secrecy: O_EXCL and EEXIST retries settle clashes.
  static uint64_t counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t x = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
               (static_cast<uint64_t>(getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ull);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  std::string name(kPrefix);
  for (size_t i = 0; i < kRandomLength; ++i, x /= 36) {
    name += "0123456789abcdefghijklmnopqrstuvwxyz"[x % 36];
  }
  return name;
}

// Where target points when it is a symbolic link (followed to the end, even
// when the file it names does not exist yet); otherwise target itself.
std::string FollowLinks(const std::string& target) {
  std::string path = target;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
    char link[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
    if (length < 0) return path;
    const std::string pointee(link, static_cast<size_t>(length));
    const std::string::size_type slash = path.rfind('/');
    path = pointee[0] == '/' || slash == std::string::npos ? pointee
                                                           : path.substr(0, slash + 1) + pointee;
  }
  return path;
}

// Removes the temporary files in folder whose writer has died: a live writer
// holds a lock on its file from before the file has a name until it is gone.
void RemoveStaleTemporaryFiles(int folder) {
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryFileName(name)) continue;
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat locked, named;
    // The name must still be the file that was locked, or another run's new file could go.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
        fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) {
      unlinkat(folder, name.c_str(), 0);
    }
    close(fd);
  }
  closedir(entries);
}

}  // namespace

bool IsTemporaryFileName(const std::string& name) {
  return name.size() == kPrefix.size() + kRandomLength &&
         name.compare(0, kPrefix.size(), kPrefix) == 0;
}

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
  try {
    Prepare();
  } catch (...) {
    Discard();  // a constructor that throws gets no destructor call
    throw;
  }
}

void TemporaryFile::Prepare() {
  const std::string path = FollowLinks(target_);
  PathParts parts = SplitPath(path);
  const std::string& folder = parts.folder;
  name_ = std::move(parts.name);
  if (name_.empty()) throw FileError(ErrorKind::PathFileAccessError, target_);

  folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) throw ErrorFromErrno(errno, target_);

  mode_t mode = 0666;  // narrowed by the umask, as for any new file
  bool keepMode = false;
  struct stat earlier;
  if (fstatat(folder_, name_.c_str(), &earlier, 0) == 0) {
    // Only an ordinary file is replaced: never a folder, a FIFO or a device.
    if (!S_ISREG(earlier.st_mode)) throw FileError(ErrorKind::PathFileAccessError, target_);
    if (faccessat(folder_, name_.c_str(), W_OK, AT_EACCESS) != 0) {
      throw ErrorFromErrno(errno, target_);
    }
    mode = earlier.st_mode & 07777;
    keepMode = true;
  } else if (errno != ENOENT) {
    throw ErrorFromErrno(errno, target_);
  }

  RemoveStaleTemporaryFiles(folder_);
  Create();
  // Before anything is written, so the data are never more widely readable
  // than the earlier file's.
  if (keepMode && fchmod(file_, mode) != 0) throw ErrorFromErrno(errno, target_);
}

void TemporaryFile::Create() {
  // Unnamed: the kernel discards it whatever way the process ends.
  file_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (file_ >= 0 && access("/proc/self/fd", X_OK) != 0) {
    close(file_);  // without /proc it could never be given a name
    file_ = -1;
    errno = EOPNOTSUPP;
  }
  if (file_ < 0) {
    // File systems without O_TMPFILE get a named file, removed on failure
    // and on interrupting signals, and by a later run after a kill.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      throw ErrorFromErrno(errno, target_);
    }
    for (int attempt = 0; file_ < 0; ++attempt) {
      temporaryName_ = RandomName();
      ArmInterruptCleanup(folder_, temporaryName_.c_str());
      file_ =
          openat(folder_, temporaryName_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
      if (file_ < 0 && (errno != EEXIST || attempt == 100)) {
        const int err = errno;
        DisarmInterruptCleanup();
        temporaryName_.clear();
        throw ErrorFromErrno(err, target_);
      }
    }
  }
  // Held until the file is gone or has its final name: the mark of a live writer.
  flock(file_, LOCK_EX);
}

FileHandle TemporaryFile::OpenForWriting() { return WritingHandleOn(file_, target_); }

void TemporaryFile::Name() {
  const std::string self = "/proc/self/fd/" + std::to_string(file_);
  for (int attempt = 0;; ++attempt) {
    temporaryName_ = RandomName();
    ArmInterruptCleanup(folder_, temporaryName_.c_str());
    if (linkat(AT_FDCWD, self.c_str(), folder_, temporaryName_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return;
    }
    const int err = errno;
    DisarmInterruptCleanup();
    temporaryName_.clear();
    if (err != EEXIST || attempt == 100) throw ErrorFromErrno(err, target_);
  }
}

void TemporaryFile::Commit() {
  // Data first, then the name: after a power cut the target holds either the
  // earlier file or the whole new one, never an empty one.
  if (fdatasync(file_) != 0) throw ErrorFromErrno(errno, target_);
  if (temporaryName_.empty()) Name();
  if (renameat(folder_, temporaryName_.c_str(), folder_, name_.c_str()) != 0) {
    throw ErrorFromErrno(errno, target_);
  }
  DisarmInterruptCleanup();
  temporaryName_.clear();
  committed_ = true;
  if (fsync(folder_) != 0) throw ErrorFromErrno(errno, target_);
}

TemporaryFile::~TemporaryFile() { Discard(); }

void TemporaryFile::Discard() {
  if (!temporaryName_.empty()) {
    unlinkat(folder_, temporaryName_.c_str(), 0);
    DisarmInterruptCleanup();
    temporaryName_.clear();
  }
  if (file_ >= 0) close(file_);
  if (folder_ >= 0) close(folder_);
  file_ = folder_ = -1;
}

}  // namespace tessary
