#include "io/Platform.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "io/FileError.h"
#include "io/SystemCall.h"

namespace fs = std::filesystem;

namespace tessary {

namespace {

// A stdio handle that owns fd from now on, even when it cannot be made.
FileHandle Adopt(int fd, const char* mode, const std::string& reportPath) {
  FileHandle file(fdopen(fd, mode));
  if (!file) {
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
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    throw FileError(ErrorKind::PathFileAccessError, path);
  }
  return Adopt(fd, "rb", path);
}

FileHandle WritingHandleOn(int fd, const std::string& reportPath) {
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
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
          status.st_mtim.tv_nsec};
}

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return WorkingFolder();
  return exe.parent_path().string();
}

std::string WorkingFolder() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : WorkingFolder();
}

std::string LocaleDecimalSeparator() {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous ? previous : "C";
  std::string separator = ".";
  if (std::setlocale(LC_NUMERIC, "")) {
    const char* point = std::localeconv()->decimal_point;
    if (point && *point) separator = point;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  return separator;
}

}  // namespace tessary
