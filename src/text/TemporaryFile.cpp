#include "text/TemporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "text/FileError.h"
#include "text/InterruptCleanup.h"
#include "text/SystemCall.h"

namespace tessary {
namespace {

// Short and of fixed length, so that it never makes a legal target name too
// long; hidden, because it only ever exists for a moment or after a kill.
constexpr std::string_view kPrefix = ".tessary-";
constexpr size_t kRandomLength = 8;
constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kAttempts = 100;
// A live run's named file is unlocked for the moment between its creation
// and its lock, so only an older file may be a dead run's. A run stopped in
// that moment for longer finds its file gone and makes another.
constexpr time_t kStaleAge = 60;
// Where Linux keeps a file's access ACL; its group bits are the ACL's mask.
constexpr const char* kAccessAcl = "system.posix_acl_access";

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
  for (size_t i = 0; i < kRandomLength; ++i, x /= kAlphabet.size()) {
    name += kAlphabet[x % kAlphabet.size()];
  }
  return name;
}

// Whether the kernel itself would let this process follow a link with the
// status link that lies in a folder with the status folder: in a sticky
// folder that anyone may write (/tmp, a shared program folder), only the
// links of the runner and of the folder's owner are followed. Anyone else's
// link there could aim a run of root's at any file of the system.
bool MayFollow(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// Where target points when it is a symbolic link (followed to the end, even
// when the file it names does not exist yet); otherwise target itself. Links
// in the folders on the way are left to the kernel, which opens them.
// Throws "Permission denied" against target for a link the kernel would not
// follow.
std::string FollowLinks(const std::string& target) {
  std::string path = target;
  for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit
    struct stat link, folder;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    const std::string holder = SplitPath(path).folder;
    if (stat(holder.c_str(), &folder) != 0) return path;
    if (!MayFollow(link, folder)) throw FileError(ErrorKind::PermissionDenied, target);
    char pointee[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), pointee, sizeof pointee);
    if (length <= 0 || static_cast<size_t>(length) == sizeof pointee) return path;
    const std::string next(pointee, static_cast<size_t>(length));
    path = next[0] == '/' ? next : (holder == "/" ? "" : holder) + "/" + next;
  }
  throw ErrorFromErrno(ELOOP, target);
}

// The access ACL of the file at path, as the system stores it; empty when it
// has none or its file system knows none. Throws FileError against report.
std::string AccessAclOf(const std::string& path, const std::string& report) {
  for (;;) {
    const ssize_t size =
        Retried("lgetxattr", [&] { return lgetxattr(path.c_str(), kAccessAcl, nullptr, 0); });
    if (size < 0) {
      if (errno == ENODATA || errno == ENOTSUP) return "";
      throw ErrorFromErrno(errno, report);
    }
    std::string acl(static_cast<size_t>(size), '\0');
    const ssize_t got = Retried(
        "lgetxattr", [&] { return lgetxattr(path.c_str(), kAccessAcl, acl.data(), acl.size()); });
    if (got >= 0) {
      acl.resize(static_cast<size_t>(got));
      return acl;
    }
    if (errno != ERANGE) throw ErrorFromErrno(errno, report);  // ERANGE: it grew; ask again
  }
}

// The permissions (0 to 7) of the owning group's own entry in acl: after a
// version word come entries of a tag, the permissions and an id, of 2, 2 and
// 4 bytes, little-endian. 0 when there is no such entry.
mode_t OwningGroupBits(const std::string& acl) {
  constexpr size_t kHeader = 4, kEntry = 8;
  constexpr unsigned kOwningGroupTag = 0x04;
  for (size_t at = kHeader; at + kEntry <= acl.size(); at += kEntry) {
    const auto word = [&](size_t i) {
      return static_cast<unsigned>(static_cast<unsigned char>(acl[at + i])) |
             static_cast<unsigned>(static_cast<unsigned char>(acl[at + i + 1])) << 8;
    };
    if (word(0) == kOwningGroupTag) return static_cast<mode_t>(word(2) & 07);
  }
  return 0;
}

// Removes the temporary files in folder whose writer has died: a live writer
// holds a lock on its file from just after it is made until it is gone. Only
// what this program could have made goes: a regular file of the runner's
// with exactly such a name, one link to it, not changed for kStaleAge
// seconds, and nobody's lock.
void RemoveStaleTemporaryFiles(int folder) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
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
    const int fd = Retried("openat", [&] {
      return openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    });
    if (fd < 0) continue;
    struct stat locked, named;
    // The name must still be the file that was locked, or another run's new file could go.
    if (fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) && locked.st_uid == geteuid() &&
        locked.st_nlink == 1 && now.tv_sec - locked.st_mtim.tv_sec > kStaleAge &&
        Retried("flock", [&] { return flock(fd, LOCK_EX | LOCK_NB); }) == 0 &&
        fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) {
      Retried("unlinkat", [&] { return unlinkat(folder, name.c_str(), 0); });
    }
    close(fd);
  }
  closedir(entries);
}

}  // namespace

bool IsTemporaryFileName(const std::string& name) {
  return name.size() == kPrefix.size() + kRandomLength &&
         name.compare(0, kPrefix.size(), kPrefix) == 0 &&
         name.find_first_not_of(kAlphabet, kPrefix.size()) == std::string::npos;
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

  folder_ =
      Retried("open", [&] { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (folder_ < 0) {
    // A link that points into a folder that does not exist: that folder is
    // what is missing, not the link.
    if (path != target_ && (errno == ENOENT || errno == ENOTDIR)) {
      throw FileError(ErrorKind::PathNotFound, folder);
    }
    throw ErrorFromErrno(errno, target_);
  }

  struct stat earlier;
  if (fstatat(folder_, name_.c_str(), &earlier, AT_SYMLINK_NOFOLLOW) == 0) {
    // Only an ordinary file is replaced: never a folder, a FIFO or a device.
    if (!S_ISREG(earlier.st_mode)) throw FileError(ErrorKind::PathFileAccessError, target_);
    if (faccessat(folder_, name_.c_str(), W_OK, AT_EACCESS) != 0) {
      throw ErrorFromErrno(errno, target_);
    }
    const std::string acl = AccessAclOf(path, target_);
    RemoveStaleTemporaryFiles(folder_);
    // Permission bits only: a setuid or setgid bit never passes to a file
    // this run made. The umask may narrow them at first, never widen them.
    const mode_t mode = earlier.st_mode & 0777;
    Create(mode);
    TakeOver(earlier, mode, acl);
  } else if (errno == ENOENT) {
    RemoveStaleTemporaryFiles(folder_);
    Create(0666);  // narrowed by the umask, as for any new file
  } else {
    throw ErrorFromErrno(errno, target_);
  }
}

void TemporaryFile::Create(mode_t mode) {
  if (CreateUnnamed(mode)) return;
  // File systems without O_TMPFILE get a named file, removed on failure and
  // on interrupting signals, and by a later run after a kill.
  for (int attempt = 0; !CreateNamed(mode); ++attempt) {
    if (attempt == kAttempts) throw ErrorFromErrno(EEXIST, target_);
  }
}

bool TemporaryFile::CreateUnnamed(mode_t mode) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    file_ = Retried("openat O_TMPFILE",
                    [&] { return openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); });
    if (file_ < 0) {
      if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
      throw ErrorFromErrno(errno, target_);
    }
    if (access("/proc/self/fd", X_OK) != 0) {
      CloseFile();  // without /proc it could never be given a name
      return false;
    }
    if (Lock()) return true;
    CloseFile();  // only a process that reached it through /proc holds it: make another
  }
  throw ErrorFromErrno(EWOULDBLOCK, target_);
}

bool TemporaryFile::CreateNamed(mode_t mode) {
  temporaryName_ = RandomName();
  ArmCleanup();
  // With its permissions from the start: nobody they leave out can open it
  // before they are final.
  file_ = Retried("openat", [&] {
    return openat(folder_, temporaryName_.c_str(),
                  O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
  });
  if (file_ < 0) {
    const int err = errno;
    ForgetName();
    if (err == EEXIST) return false;
    throw ErrorFromErrno(err, target_);
  }
  // Between the open and the lock, another run may take the file for a
  // killed run's and remove it. Once the lock is had and the name still is
  // this file, no other run removes it: removing takes the lock.
  const bool locked = Lock();
  if (locked && StillNamed()) return true;
  // A run that holds the lock to remove it finds it gone, and lets it be.
  if (!locked && StillNamed()) {
    Retried("unlinkat", [&] { return unlinkat(folder_, temporaryName_.c_str(), 0); });
  }
  ForgetName();
  CloseFile();
  return false;
}

bool TemporaryFile::Lock() {
  if (Retried("flock", [&] { return flock(file_, LOCK_EX | LOCK_NB); }) == 0) return true;
  if (errno != EWOULDBLOCK) throw ErrorFromErrno(errno, target_);
  return false;
}

bool TemporaryFile::StillNamed() const {
  struct stat open, named;
  return fstat(file_, &open) == 0 &&
         fstatat(folder_, temporaryName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void TemporaryFile::TakeOver(const struct stat& earlier, mode_t mode, const std::string& acl) {
  if (Retried("fchmod", [&] { return fchmod(file_, mode); }) != 0) {
    throw ErrorFromErrno(errno, target_);
  }
  if (acl.empty()) {
    // An ACL that the folder's default gave the new file would grant what
    // the earlier file did not.
    if (Retried("fremovexattr", [&] { return fremovexattr(file_, kAccessAcl); }) != 0 &&
        errno != ENODATA && errno != ENOTSUP) {
      throw ErrorFromErrno(errno, target_);
    }
  } else if (Retried("fsetxattr", [&] {
               return fsetxattr(file_, kAccessAcl, acl.data(), acl.size(), 0);
             }) != 0) {
    // Without its ACL the mode's group bits, which were the ACL's mask, would
    // give the owning group what only named entries had: they take the
    // owning group's own entry instead.
    const mode_t narrowed = (mode & ~mode_t{070}) | (mode & (OwningGroupBits(acl) << 3));
    if (Retried("fchmod", [&] { return fchmod(file_, narrowed); }) != 0) {
      throw ErrorFromErrno(errno, target_);
    }
  }
  // Last, as after it the file may no longer be the runner's to change. Where
  // the runner may not give the file away, it keeps the group if it can.
  if (earlier.st_uid == geteuid() && earlier.st_gid == getegid()) return;
  if (Retried("fchown", [&] { return fchown(file_, earlier.st_uid, earlier.st_gid); }) == 0) {
    return;
  }
  if (errno != EPERM) throw ErrorFromErrno(errno, target_);
  if (Retried("fchown", [&] { return fchown(file_, static_cast<uid_t>(-1), earlier.st_gid); }) !=
          0 &&
      errno != EPERM) {
    throw ErrorFromErrno(errno, target_);
  }
}

FileHandle TemporaryFile::OpenForWriting() { return WritingHandleOn(file_, target_); }

void TemporaryFile::Name() {
  const std::string self = "/proc/self/fd/" + std::to_string(file_);
  for (int attempt = 0;; ++attempt) {
    temporaryName_ = RandomName();
    ArmCleanup();
    if (Retried("linkat", [&] {
          return linkat(AT_FDCWD, self.c_str(), folder_, temporaryName_.c_str(), AT_SYMLINK_FOLLOW);
        }) == 0) {
      return;
    }
    const int err = errno;
    ForgetName();
    if (err != EEXIST || attempt == kAttempts) throw ErrorFromErrno(err, target_);
  }
}

void TemporaryFile::Commit() {
  // Data first, then the name: after a power cut the target holds either the
  // earlier file or the whole new one, never an empty one.
  if (Retried("fdatasync", [&] { return fdatasync(file_); }) != 0) {
    throw ErrorFromErrno(errno, target_);
  }
  if (temporaryName_.empty()) Name();
  if (Retried("renameat", [&] {
        return renameat(folder_, temporaryName_.c_str(), folder_, name_.c_str());
      }) != 0) {
    throw ErrorFromErrno(errno, target_);
  }
  ForgetName();
  // The new file is in place already; a failure here means only that the
  // rename might not survive a power cut.
  if (Retried("fsync", [&] { return fsync(folder_); }) != 0) throw ErrorFromErrno(errno, target_);
}

TemporaryFile::~TemporaryFile() { Discard(); }

void TemporaryFile::ArmCleanup() {
  cleanupSlot_ = ArmInterruptCleanup(folder_, temporaryName_.c_str());
  // A name that no signal would remove must not be made.
  if (cleanupSlot_ < 0) {
    temporaryName_.clear();
    throw ErrorFromErrno(EMFILE, target_);
  }
}

void TemporaryFile::ForgetName() {
  DisarmInterruptCleanup(cleanupSlot_);
  cleanupSlot_ = -1;
  temporaryName_.clear();
}

void TemporaryFile::CloseFile() {
  if (file_ >= 0) close(file_);
  file_ = -1;
}

void TemporaryFile::Discard() {
  if (!temporaryName_.empty()) {
    Retried("unlinkat", [&] { return unlinkat(folder_, temporaryName_.c_str(), 0); });
    ForgetName();
  }
  CloseFile();
  if (folder_ >= 0) close(folder_);
  folder_ = -1;
}

}  // namespace tessary
