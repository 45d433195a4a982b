/*
 * Wraps the POSIX and std::filesystem calls the rest of the program needs for paths, file handles,
 * file identity and the locale. Descriptors from open or a dup pass to Adopt, which hands them to
 * a stdio FileHandle and closes them itself if fdopen fails. Two names are judged to be the same
 * file by device and inode from stat or fstat, never by their spelling.
 */
#include "text/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <system_error>

#include "text/FileError.h"
#include "text/SystemCall.h"

namespace fs = std::filesystem;

namespace tessary {

PathParts SplitPath(const std::string& path) {
  // Examples: "a/b/c" gives {"a/b", "c"}, "/x" gives {"/", "x"}, "x" gives {".", "x"}, and "dir/"
  // gives {"dir", ""}.
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool FolderOfPathExists(const std::string& path) { return IsFolder(SplitPath(path).folder); }

bool IsFolder(const std::string& path) {
  // With an error_code, a missing path or a failed stat gives false instead of throwing.
  std::error_code ec;
  return fs::is_directory(path, ec);
}

namespace {

// A stdio handle that owns fd from now on, even when it cannot be made.
FileHandle Adopt(int fd, const char* mode, const std::string& reportPath) {
  FileHandle file(fdopen(fd, mode));
  if (!file) {
    // errno is saved first because close may overwrite it.
    const int err = errno;
    close(fd);
    throw ErrorFromErrno(err, reportPath);
  }
  return file;
}

}  // namespace

FileHandle OpenForReading(const std::string& path) {
  // Non-blocking, so that a FIFO without a writer cannot hang the open; only
  // ordinary files are read, so a FIFO, a device or a socket is refused before
  // any read could block or never end.
  const int fd =
      Retried("open", [&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
  if (fd < 0) throw ErrorFromErrno(errno, path);
  struct stat status;
  // O_NONBLOCK is cleared only after the file is known to be ordinary, so later reads block as
  // usual; each of the three failures closes fd and reports the same access error.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    throw FileError(ErrorKind::PathFileAccessError, path);
  }
  return Adopt(fd, "rb", path);
}

FileHandle WritingHandleOn(int fd, const std::string& reportPath) {
  // The copy gets close-on-exec, and it is the copy that fclose later closes, so fd stays open.
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) throw ErrorFromErrno(errno, reportPath);
  return Adopt(copy, "wb", reportPath);
}

FileHandle OpenStandardOutput(const std::string& reportPath) {
  return WritingHandleOn(STDOUT_FILENO, reportPath);
}

FileVersion VersionOf(int fd, const std::string& reportPath) {
  struct stat status;
  if (fstat(fd, &status) != 0) throw ErrorFromErrno(errno, reportPath);
  // Nanoseconds are kept so that two changes within one second still give different versions.
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
          status.st_mtim.tv_nsec};
}

bool NameSameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  const bool hasFirst = stat(a.c_str(), &first) == 0;
  const bool hasSecond = stat(b.c_str(), &second) == 0;
  if (hasFirst && hasSecond) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (hasFirst || hasSecond) return false;  // a name that exists and one that does not differ
  // When neither name exists, the last names must match exactly and their folders must be one
  // folder, so "out/a" and "./out/a" match.
  const PathParts partsA = SplitPath(a);
  const PathParts partsB = SplitPath(b);
  return partsA.name == partsB.name && stat(partsA.folder.c_str(), &first) == 0 &&
         stat(partsB.folder.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool StandardOutputIs(const std::string& path) {
  struct stat out, file;
  return fstat(STDOUT_FILENO, &out) == 0 && stat(path.c_str(), &file) == 0 &&
         out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without /proc/self/exe, the working folder stands in.
  if (ec) return WorkingFolder();
  return exe.parent_path().string();
}

std::string WorkingFolder() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

std::string LocaleDecimalSeparator() {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The string setlocale returns may be overwritten by the next setlocale call, so it is copied
  // before the locale changes.
  std::string saved = previous ? previous : "C";
  std::string separator = ".";
  // An empty name takes LC_NUMERIC from the environment; if that fails, "." is kept.
  if (std::setlocale(LC_NUMERIC, "")) {
    const char* point = std::localeconv()->decimal_point;
    if (point && *point) separator = point;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  return separator;
}

}  // namespace tessary
