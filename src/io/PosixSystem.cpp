#include "io/PosixSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Extended attributes, where access ACLs live, are Linux's; the file system
// of the web page's core (emscripten's, in memory) has none, and so no ACL.
#if defined(__EMSCRIPTEN__)
#define TESSARY_ACLS 0
#else
#define TESSARY_ACLS 1
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "io/FileError.h"

namespace tessary {
namespace {

#if TESSARY_ACLS
// Where Linux keeps a file's access ACL; its group bits are the ACL's mask.
constexpr const char* kAccessAcl = "system.posix_acl_access";
// And a folder's default ACL, which its new files and folders take.
constexpr const char* kDefaultAcl = "system.posix_acl_default";
#endif

FileInfo InfoFrom(const struct stat& status) {
  FileInfo info;
  info.device = static_cast<uint64_t>(status.st_dev);
  info.inode = static_cast<uint64_t>(status.st_ino);
  info.kind = S_ISREG(status.st_mode)   ? FileKind::Regular
              : S_ISDIR(status.st_mode) ? FileKind::Folder
              : S_ISLNK(status.st_mode) ? FileKind::Link
                                        : FileKind::Other;
  info.permissions = static_cast<unsigned>(status.st_mode & 07777);
  info.owner = static_cast<unsigned>(status.st_uid);
  info.group = static_cast<unsigned>(status.st_gid);
  info.links = static_cast<uint64_t>(status.st_nlink);
  info.size = static_cast<int64_t>(status.st_size);
  info.modifiedSeconds = static_cast<int64_t>(status.st_mtim.tv_sec);
  info.modifiedNanoseconds = status.st_mtim.tv_nsec;
  return info;
}

}  // namespace

int PosixSystem::Took(int fd, File* file) {
  if (fd < 0) return errno;
  *file = File(fd);
  return 0;
}

File PosixSystem::OpenForReading(const std::string& path) {
  // Non-blocking, so that a FIFO without a writer cannot hang the open; only
  // ordinary files are read, so a FIFO, a device or a socket is refused before
  // any read could block or never end.
  File file(Retried("open", [&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
  if (!file.IsOpen()) throw ErrorFromErrno(errno, path);
  const int fd = file.Descriptor();
  struct stat status;
  if (Retried("fstat", [&] { return fstat(fd, &status); }) != 0 || !S_ISREG(status.st_mode)) {
    throw FileError(ErrorKind::PathFileAccessError, path);
  }
  const int flags = Retried("fcntl", [&] { return fcntl(fd, F_GETFL); });
  if (flags == -1 ||
      Retried("fcntl", [&] { return fcntl(fd, F_SETFL, flags & ~O_NONBLOCK); }) != 0) {
    throw FileError(ErrorKind::PathFileAccessError, path);
  }
  return file;
}

File PosixSystem::Adopt(StandardStream stream) {
  return File(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO);
}

File PosixSystem::DuplicateStandardOutput(const std::string& reportPath) {
  File copy(Retried("fcntl", [&] { return fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0); }));
  if (!copy.IsOpen()) throw ErrorFromErrno(errno, reportPath);
  return copy;
}

int PosixSystem::StatusOf(const File& file, FileInfo* info) {
  struct stat status;
  const int err = Outcome("fstat", [&] { return fstat(file.Descriptor(), &status); });
  if (err == 0) *info = InfoFrom(status);
  return err;
}

size_t PosixSystem::ReadAt(const File& file, char* data, size_t size, uint64_t offset,
                           const std::string& path) {
  const ssize_t got = Retried(
      "read", [&] { return pread(file.Descriptor(), data, size, static_cast<off_t>(offset)); });
  if (got < 0) throw ErrorFromErrno(errno, path);
  return static_cast<size_t>(got);
}

void PosixSystem::Write(const File& file, const char* data, size_t size, const std::string& path) {
  const size_t limit = WriteAttemptLimit();
  while (size > 0) {
    const size_t attempt = limit > 0 ? std::min(size, limit) : size;
    const ssize_t written =
        Retried("write", [&] { return ::write(file.Descriptor(), data, attempt); });
    if (written < 0) throw ErrorFromErrno(errno, path);
    // A write that took nothing but reported no error would repeat forever.
    if (written == 0) throw ErrorFromErrno(EIO, path);
    data += written;
    size -= static_cast<size_t>(written);
  }
}

void PosixSystem::SyncData(const File& file, const std::string& path) {
  if (Retried("fdatasync", [&] { return fdatasync(file.Descriptor()); }) != 0) {
    throw ErrorFromErrno(errno, path);
  }
}

void PosixSystem::Sync(const File& file, const std::string& path) {
  if (Retried("fsync", [&] { return fsync(file.Descriptor()); }) != 0) {
    throw ErrorFromErrno(errno, path);
  }
}

void PosixSystem::Close(File& file, const std::string& path) {
  // Never made again: an interrupted close has still closed the descriptor
  // on Linux, and a second one could close another file's.
  const int fd = file.Release();
  int err = BeforeAttempt("close");
  if (err == 0 && ::close(fd) != 0) err = errno;
  if (err != 0 && err != EINTR) throw ErrorFromErrno(err, path);
}

std::string PosixSystem::NameOfOpenFile(const File& file) {
  return "/proc/self/fd/" + std::to_string(file.Descriptor());
}

int PosixSystem::SilenceStandardError(File* saved) {
  File copy;
  if (const int err =
          Took(Retried("fcntl", [&] { return fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0); }), &copy)) {
    return err;
  }
  File null;
  if (const int err =
          Took(Retried("open", [&] { return open("/dev/null", O_WRONLY | O_CLOEXEC); }), &null)) {
    return err;
  }
  if (const int err = Outcome("dup2", [&] { return dup2(null.Descriptor(), STDERR_FILENO); })) {
    return err;
  }
  *saved = std::move(copy);
  return 0;
}

int PosixSystem::RestoreStandardError(const File& saved) {
  return Outcome("dup2", [&] { return dup2(saved.Descriptor(), STDERR_FILENO); });
}

int PosixSystem::StatusOfPath(const std::string& path, bool followLinks, FileInfo* info) {
  struct stat status;
  const int err = followLinks ? Outcome("stat", [&] { return stat(path.c_str(), &status); })
                              : Outcome("lstat", [&] { return lstat(path.c_str(), &status); });
  if (err == 0) *info = InfoFrom(status);
  return err;
}

int PosixSystem::ReadLink(const std::string& path, std::string* target) {
  char pointee[PATH_MAX];
  const ssize_t length =
      Retried("readlink", [&] { return readlink(path.c_str(), pointee, sizeof pointee); });
  if (length < 0) return errno;
  if (length == 0) return EINVAL;
  if (static_cast<size_t>(length) == sizeof pointee) return ENAMETOOLONG;  // perhaps cut short
  target->assign(pointee, static_cast<size_t>(length));
  return 0;
}

int PosixSystem::CheckAccess(const std::string& path, Access access) {
  const int mode = access == Access::Search ? X_OK : W_OK;
  return Outcome("access", [&] { return ::access(path.c_str(), mode); });
}

int PosixSystem::ReadAccessAcl(const std::string& path, std::string* acl) {
#if !TESSARY_ACLS
  static_cast<void>(path);
  acl->clear();
  return 0;
#else
  return ReadWhole(
      "lgetxattr",
      [&](void* data, size_t size) { return lgetxattr(path.c_str(), kAccessAcl, data, size); },
      acl);
#endif
}

int PosixSystem::ReadDefaultAcl(const File& folder, std::string* acl) {
#if !TESSARY_ACLS
  static_cast<void>(folder);
  acl->clear();
  return 0;
#else
  const int fd = folder.Descriptor();
  return ReadWhole(
      "fgetxattr", [&](void* data, size_t size) { return fgetxattr(fd, kDefaultAcl, data, size); },
      acl);
#endif
}

unsigned PosixSystem::Umask() {
  constexpr unsigned kUntold = 077;
  File status(Retried("open", [] { return open("/proc/self/status", O_RDONLY | O_CLOEXEC); }));
  if (!status.IsOpen()) return kUntold;
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = Retried("read", [&] {
                       return read(status.Descriptor(), chunk, sizeof chunk);
                     })) > 0;) {
    text.append(chunk, static_cast<size_t>(got));
  }
  const std::string_view key = "\nUmask:";
  const size_t at = text.find(key);
  if (at == std::string::npos) return kUntold;
  char* end = nullptr;
  const unsigned long mask = std::strtoul(text.c_str() + at + key.size(), &end, 8);
  return end == text.c_str() + at + key.size() ? kUntold : static_cast<unsigned>(mask & 0777);
}

unsigned PosixSystem::RunnerUser() { return static_cast<unsigned>(geteuid()); }

unsigned PosixSystem::RunnerGroup() { return static_cast<unsigned>(getegid()); }

unsigned long PosixSystem::ProcessId() { return static_cast<unsigned long>(getpid()); }

int PosixSystem::OpenFolder(const std::string& path, File* folder) {
  return Took(
      Retried("open", [&] { return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }),
      folder);
}

std::vector<std::string> PosixSystem::List(const File& folder) {
  std::vector<std::string> names;
  const int listing = Retried("openat", [&] {
    return openat(folder.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  });
  if (listing < 0) return names;
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return names;
  }
  while (const dirent* entry = readdir(entries)) names.emplace_back(entry->d_name);
  closedir(entries);
  return names;
}

int PosixSystem::StatusAt(const File& folder, const std::string& name, FileInfo* info) {
  struct stat status;
  const int err = Outcome("fstatat", [&] {
    return fstatat(folder.Descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
  });
  if (err == 0) *info = InfoFrom(status);
  return err;
}

int PosixSystem::MayWriteAt(const File& folder, const std::string& name) {
  return Outcome("faccessat",
                 [&] { return faccessat(folder.Descriptor(), name.c_str(), W_OK, AT_EACCESS); });
}

int PosixSystem::OpenAt(const File& folder, const std::string& name, File* file) {
  return Took(Retried("openat",
                      [&] {
                        return openat(folder.Descriptor(), name.c_str(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                      }),
              file);
}

int PosixSystem::CreateUnnamed(const File& folder, unsigned permissions, File* file) {
  return Took(Retried("openat O_TMPFILE",
                      [&] {
                        return openat(folder.Descriptor(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                      static_cast<mode_t>(permissions));
                      }),
              file);
}

int PosixSystem::CreateNew(const File& folder, const std::string& name, unsigned permissions,
                           File* file) {
  return Took(Retried("openat",
                      [&] {
                        return openat(folder.Descriptor(), name.c_str(),
                                      O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                                      static_cast<mode_t>(permissions));
                      }),
              file);
}

int PosixSystem::TryLock(const File& file) {
  return Outcome("flock", [&] { return flock(file.Descriptor(), LOCK_EX | LOCK_NB); });
}

int PosixSystem::SetPermissions(const File& file, unsigned permissions) {
  return Outcome("fchmod",
                 [&] { return fchmod(file.Descriptor(), static_cast<mode_t>(permissions)); });
}

int PosixSystem::SetAccessAcl(const File& file, const std::string& acl) {
#if !TESSARY_ACLS
  static_cast<void>(file);
  static_cast<void>(acl);
  return ENOTSUP;
#else
  return Outcome("fsetxattr", [&] {
    return fsetxattr(file.Descriptor(), kAccessAcl, acl.data(), acl.size(), 0);
  });
#endif
}

int PosixSystem::RemoveAccessAcl(const File& file) {
#if !TESSARY_ACLS
  static_cast<void>(file);
  return ENOTSUP;
#else
  return Outcome("fremovexattr", [&] { return fremovexattr(file.Descriptor(), kAccessAcl); });
#endif
}

int PosixSystem::SetOwner(const File& file, long owner, long group) {
  return Outcome("fchown", [&] {
    return fchown(file.Descriptor(), static_cast<uid_t>(owner), static_cast<gid_t>(group));
  });
}

int PosixSystem::Link(const File& file, const File& folder, const std::string& name) {
  const std::string self = NameOfOpenFile(file);
  return Outcome("linkat", [&] {
    return linkat(AT_FDCWD, self.c_str(), folder.Descriptor(), name.c_str(), AT_SYMLINK_FOLLOW);
  });
}

int PosixSystem::Rename(const File& folder, const std::string& from, const std::string& to) {
  return Outcome("renameat", [&] {
    return renameat(folder.Descriptor(), from.c_str(), folder.Descriptor(), to.c_str());
  });
}

int PosixSystem::Remove(const File& folder, const std::string& name) {
  return Outcome("unlinkat", [&] { return unlinkat(folder.Descriptor(), name.c_str(), 0); });
}

int PosixSystem::MakeFolder(const std::string& path, unsigned permissions) {
  return Outcome("mkdir", [&] { return mkdir(path.c_str(), static_cast<mode_t>(permissions)); });
}

}  // namespace tessary
