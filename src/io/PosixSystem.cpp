/*
 * Carries out file calls with POSIX and Linux calls, each giving 0 or an errno rather than -1.
 * Paths and names are first checked for NUL bytes and refused with EINVAL. Descriptors are opened
 * close-on-exec and handed back as File objects; calls relative to an open folder use the *at
 * forms, so they reach that folder even if its path changes. Access ACLs are read and written as
 * raw extended attributes, and give ENOTSUP in an emscripten build.
 */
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

#include <cerrno>
#include <utility>

namespace tessary {
namespace {

#if TESSARY_ACLS
// Where Linux keeps a file's access ACL; its group bits are the ACL's mask.
constexpr const char* kAccessAcl = "system.posix_acl_access";
// And a folder's default ACL, which its new files and folders take.
constexpr const char* kDefaultAcl = "system.posix_acl_default";

// 0 and *length from what a getxattr(2) gave, or its errno.
int Length(ssize_t got, size_t* length) {
  // On failure *length is left as it was.
  if (got < 0) return errno;
  *length = static_cast<size_t>(got);
  return 0;
}
#endif

FileInfo InfoFrom(const struct stat& status) {
  FileInfo info;
  info.device = static_cast<uint64_t>(status.st_dev);
  info.inode = static_cast<uint64_t>(status.st_ino);
  // Tested in order; a FIFO, socket or device is Other.
  info.kind = S_ISREG(status.st_mode)   ? FileKind::Regular
              : S_ISDIR(status.st_mode) ? FileKind::Folder
              : S_ISLNK(status.st_mode) ? FileKind::Link
                                        : FileKind::Other;
  // Keeps the permission, setuid, setgid and sticky bits and drops the type: a mode of 0100644
  // gives 0644.
  info.permissions = static_cast<unsigned>(status.st_mode & 07777);
  info.owner = static_cast<unsigned>(status.st_uid);
  info.group = static_cast<unsigned>(status.st_gid);
  info.links = static_cast<uint64_t>(status.st_nlink);
  info.size = static_cast<int64_t>(status.st_size);
  info.modifiedSeconds = static_cast<int64_t>(status.st_mtim.tv_sec);
  info.modifiedNanoseconds = status.st_mtim.tv_nsec;
  return info;
}

// 0 and *info from what a stat(2) gave, or its errno.
int Described(int result, const struct stat& status, FileInfo* info) {
  if (result != 0) return errno;
  *info = InfoFrom(status);
  return 0;
}

// 0 and file from a descriptor that a call gave, or its errno when it gave -1.
int Took(int fd, File* file) {
  if (fd < 0) return errno;
  *file = File(fd);
  return 0;
}

// 0 when a call gave anything but -1, else its errno.
int Outcome(long result) { return result == -1 ? errno : 0; }

int StreamDescriptor(StandardStream stream) {
  // Any stream but Output is standard error.
  return stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
}

// Whether a path or name holds a NUL byte: a system call would read it only
// up to the NUL, and so reach the file that the bytes before it name.
bool HoldsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

}  // namespace

int PosixSystem::Open(const std::string& path, Opening how, File* file) {
  if (HoldsNul(path)) return EINVAL;
  switch (how) {
    case Opening::Reading: {
      // Non-blocking, so that a FIFO without a writer cannot hang the open;
      // then its reads wait again, as reads of a file do.
      File opened(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
      // On either failure errno is returned and *file is left untouched.
      if (!opened.IsOpen()) return errno;
      const int flags = fcntl(opened.Descriptor(), F_GETFL);
      if (flags == -1 || fcntl(opened.Descriptor(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return errno;
      }
      *file = std::move(opened);
      return 0;
    }
    case Opening::Folder:
      return Took(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), file);
    case Opening::Writing:
      // Neither O_CREAT nor O_TRUNC: the file must exist, and its bytes stay until written over.
      return Took(open(path.c_str(), O_WRONLY | O_CLOEXEC), file);
  }
  return EINVAL;
}

int PosixSystem::OpenAt(const File& folder, const std::string& name, File* file) {
  if (HoldsNul(name)) return EINVAL;
  // O_NOFOLLOW fails with ELOOP where name is a link; unlike Open, this leaves O_NONBLOCK set on
  // the descriptor.
  return Took(
      openat(folder.Descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
      file);
}

int PosixSystem::Create(const File& folder, const std::string& name, unsigned permissions,
                        File* file) {
  if (HoldsNul(name)) return EINVAL;
  const auto mode = static_cast<mode_t>(permissions);
  if (name.empty()) {
    // An empty name asks O_TMPFILE for a file with no name in folder, which Link can name later; a
    // file system without O_TMPFILE gives an errno.
    return Took(openat(folder.Descriptor(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode), file);
  }
  // O_CREAT with O_EXCL fails with EEXIST when name exists, even as a link; the mode is cut by the
  // umask.
  return Took(openat(folder.Descriptor(), name.c_str(),
                     O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode),
              file);
}

int PosixSystem::Duplicate(StandardStream stream, File* copy) {
  // The lowest free descriptor, marked close-on-exec, so programs this one starts do not inherit
  // it.
  return Took(fcntl(StreamDescriptor(stream), F_DUPFD_CLOEXEC, 0), copy);
}

int PosixSystem::Redirect(const File& file, StandardStream stream) {
  // dup2 closes the stream's descriptor and makes it a copy of file's; file stays open as well.
  return Outcome(dup2(file.Descriptor(), StreamDescriptor(stream)));
}

int PosixSystem::ReadSome(const File& file, char* data, size_t size, uint64_t offset, size_t* got) {
  // Reads at offset without moving the file position; gives 0 bytes at end of file and fewer than
  // size near it.
  const ssize_t read = pread(file.Descriptor(), data, size, static_cast<off_t>(offset));
  if (read < 0) return errno;
  *got = static_cast<size_t>(read);
  return 0;
}

int PosixSystem::WriteSome(const File& file, const char* data, size_t size, size_t* written) {
  // Writes at the file position and may write fewer than size bytes; *written tells how many.
  const ssize_t wrote = ::write(file.Descriptor(), data, size);
  if (wrote < 0) return errno;
  *written = static_cast<size_t>(wrote);
  return 0;
}

int PosixSystem::SyncData(const File& file) { return Outcome(fdatasync(file.Descriptor())); }

int PosixSystem::Sync(const File& file) { return Outcome(fsync(file.Descriptor())); }

// close is made once, on what Release gives, and its result is reported.
int PosixSystem::Close(File& file) { return Outcome(::close(file.Release())); }

int PosixSystem::Status(const File& file, FileInfo* info) {
  struct stat status;
  return Described(fstat(file.Descriptor(), &status), status, info);
}

int PosixSystem::StatusOfPath(const std::string& path, bool followLinks, FileInfo* info) {
  if (HoldsNul(path)) return EINVAL;
  struct stat status;
  return Described(followLinks ? stat(path.c_str(), &status) : lstat(path.c_str(), &status), status,
                   info);
}

int PosixSystem::StatusAt(const File& folder, const std::string& name, FileInfo* info) {
  if (HoldsNul(name)) return EINVAL;
  struct stat status;
  return Described(fstatat(folder.Descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW), status,
                   info);
}

int PosixSystem::ReadLink(const std::string& path, std::string* target) {
  if (HoldsNul(path)) return EINVAL;
  char pointee[PATH_MAX];
  // readlink adds no NUL and gives the target's length.
  const ssize_t length = readlink(path.c_str(), pointee, sizeof pointee);
  if (length < 0) return errno;
  if (length == 0) return EINVAL;
  if (static_cast<size_t>(length) == sizeof pointee) return ENAMETOOLONG;  // perhaps cut short
  target->assign(pointee, static_cast<size_t>(length));
  return 0;
}

int PosixSystem::CheckAccess(const std::string& path, Access access) {
  if (HoldsNul(path)) return EINVAL;
  // Anything but Write checks execute; access uses the real user and group, where MayWriteAt
  // checks the effective ones.
  return Outcome(::access(path.c_str(), access == Access::Write ? W_OK : X_OK));
}

int PosixSystem::MayWriteAt(const File& folder, const std::string& name) {
  if (HoldsNul(name)) return EINVAL;
  return Outcome(faccessat(folder.Descriptor(), name.c_str(), W_OK, AT_EACCESS));
}

int PosixSystem::List(const File& folder, std::vector<std::string>* names) {
  // A descriptor of its own, since closedir closes the one fdopendir takes, and folder must stay
  // open.
  const int listing = openat(folder.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return errno;
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    const int err = errno;
    // fdopendir failed, so the descriptor is still this call's to close.
    close(listing);
    return err;
  }
  // Cleared only once the folder is open; the names include "." and "..".
  names->clear();
  while (const dirent* entry = readdir(entries)) names->emplace_back(entry->d_name);
  closedir(entries);
  return 0;
}

int PosixSystem::TryLock(const File& file) {
  // Non-blocking: a lock held through another open file gives EWOULDBLOCK at once instead of
  // waiting.
  return Outcome(flock(file.Descriptor(), LOCK_EX | LOCK_NB));
}

int PosixSystem::SetPermissions(const File& file, unsigned permissions) {
  return Outcome(fchmod(file.Descriptor(), static_cast<mode_t>(permissions)));
}

int PosixSystem::SetOwner(const File& file, long owner, long group) {
  // -1 becomes (uid_t)-1 or (gid_t)-1, which fchown takes as leave unchanged.
  return Outcome(fchown(file.Descriptor(), static_cast<uid_t>(owner), static_cast<gid_t>(group)));
}

int PosixSystem::ReadAccessAcl(const std::string& path, char* data, size_t size, size_t* length) {
  if (HoldsNul(path)) return EINVAL;
#if !TESSARY_ACLS
  static_cast<void>(data);
  static_cast<void>(size);
  static_cast<void>(length);
  return ENOTSUP;
#else
  // lgetxattr reads the attribute of a link itself, not of its target; size 0 asks only for the
  // length.
  return Length(lgetxattr(path.c_str(), kAccessAcl, data, size), length);
#endif
}

int PosixSystem::ReadDefaultAcl(const File& folder, char* data, size_t size, size_t* length) {
#if !TESSARY_ACLS
  static_cast<void>(folder);
  static_cast<void>(data);
  static_cast<void>(size);
  static_cast<void>(length);
  return ENOTSUP;
#else
  // Size 0 asks only for the length; a buffer too small for the attribute gives ERANGE.
  return Length(fgetxattr(folder.Descriptor(), kDefaultAcl, data, size), length);
#endif
}

int PosixSystem::SetAccessAcl(const File& file, const std::string& acl) {
#if !TESSARY_ACLS
  static_cast<void>(file);
  static_cast<void>(acl);
  return ENOTSUP;
#else
  // An empty acl removes the attribute, leaving the mode bits alone to decide access.
  if (acl.empty()) return Outcome(fremovexattr(file.Descriptor(), kAccessAcl));
  return Outcome(fsetxattr(file.Descriptor(), kAccessAcl, acl.data(), acl.size(), 0));
#endif
}

int PosixSystem::Link(const File& file, const File& folder, const std::string& name) {
  if (HoldsNul(name)) return EINVAL;
  // AT_SYMLINK_FOLLOW links what the path from NameOfOpenFile resolves to, rather than a link that
  // the path names; a name already taken gives EEXIST.
  return Outcome(linkat(AT_FDCWD, NameOfOpenFile(file).c_str(), folder.Descriptor(), name.c_str(),
                        AT_SYMLINK_FOLLOW));
}

int PosixSystem::Rename(const File& folder, const std::string& from, const std::string& to) {
  if (HoldsNul(from) || HoldsNul(to)) return EINVAL;
  // Both names are in the one folder; an existing to is replaced in one step.
  return Outcome(renameat(folder.Descriptor(), from.c_str(), folder.Descriptor(), to.c_str()));
}

int PosixSystem::Remove(const File& folder, const std::string& name) {
  if (HoldsNul(name)) return EINVAL;
  // Flag 0 removes only entries that are not folders; a folder gives EISDIR.
  return Outcome(unlinkat(folder.Descriptor(), name.c_str(), 0));
}

int PosixSystem::MakeFolder(const std::string& path, unsigned permissions) {
  if (HoldsNul(path)) return EINVAL;
  return Outcome(mkdir(path.c_str(), static_cast<mode_t>(permissions)));
}

int PosixSystem::RemoveFolder(const std::string& path) {
  if (HoldsNul(path)) return EINVAL;
  return Outcome(rmdir(path.c_str()));
}

}  // namespace tessary
