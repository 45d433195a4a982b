#include "text/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <random>
#include <system_error>

#include "text/FileError.h"

namespace fs = std::filesystem;

namespace tessary {

bool FolderOfPathExists(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  if (folder.empty()) folder = "/";
  return IsFolder(folder);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

FileHandle OpenForReading(const std::string& path) {
  // Non-blocking, so that a FIFO without a writer cannot hang the open; only
  // ordinary files are read, so a FIFO, a device or a socket is refused before
  // any read could block or never end.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw ErrorFromErrno(errno, path);
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    throw FileError(ErrorKind::PathFileAccessError, path);
  }
  FileHandle file(fdopen(fd, "rb"));
  if (!file) {
    const int err = errno;
    close(fd);
    throw ErrorFromErrno(err, path);
  }
  return file;
}

FileHandle OpenStandardOutput(const std::string& reportPath) {
  const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) throw ErrorFromErrno(errno, reportPath);
  FileHandle file(fdopen(fd, "wb"));
  if (!file) {
    const int err = errno;
    close(fd);
    throw ErrorFromErrno(err, reportPath);
  }
  return file;
}

FileHandle CreateTemporaryBeside(const std::string& target, std::string* temporaryPath) {
  if (IsFolder(target)) throw FileError(ErrorKind::PathFileAccessError, target);
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = target + ".partial-" + std::to_string(random() % 100000000);
    errno = 0;
    // "x" refuses a name that exists, so no other file is ever overwritten.
    FileHandle file(std::fopen(candidate.c_str(), "wbx"));
    if (file) {
      *temporaryPath = candidate;
      return file;
    }
    if (errno != EEXIST) throw ErrorFromErrno(errno, target);
  }
  throw ErrorFromErrno(EEXIST, target);
}

void ReplaceWith(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw ErrorFromErrno(ec.value(), to);
}

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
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
