#include "io/FileError.h"

#include <cerrno>
#include <cstring>

#include "io/Paths.h"

namespace tessary {
namespace {

std::string MessageFor(ErrorKind kind, const std::string& path, long line,
                       const std::string& systemText) {
  std::string message = (kind == ErrorKind::System ? systemText : KindText(kind)) + ": " + path;
  if (line > 0) message += ", line " + std::to_string(line);
  return message;
}

}  // namespace

FileError::FileError(ErrorKind kind, std::string path, long line, std::string systemText)
    : std::runtime_error(MessageFor(kind, path, line, systemText)),
      kind_(kind),
      path_(std::move(path)) {}

FileError::FileError(Composed, ErrorKind kind, std::string path, const std::string& message)
    : std::runtime_error(message), kind_(kind), path_(std::move(path)) {}

FileError OnlyFirstReplaced(const FileError& failure, const std::string& replaced) {
  return FileError(
      FileError::Composed{}, failure.Kind(), failure.Path(),
      std::string(failure.what()) + " (" + replaced + " is new, " + failure.Path() + " is not)");
}

std::string KindText(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::FileNotFound:
      return "File not found";
    case ErrorKind::PathNotFound:
      return "Path not found";
    case ErrorKind::InputPastEndOfFile:
      return "Input past end of file";
    case ErrorKind::PermissionDenied:
      return "Permission denied";
    case ErrorKind::PathFileAccessError:
      return "Path/File access error";
    case ErrorKind::DiskFull:
      return "Disk full";
    case ErrorKind::Overflow:
      return "Overflow";
    case ErrorKind::OutOfMemory:
      return "Out of memory";
    case ErrorKind::ReplacesInput:
      return "Output would replace an input";
    case ErrorKind::OpenInLibreOffice:
      return "Open in LibreOffice";
    case ErrorKind::System:
      break;
  }
  return "System error";
}

FileError ErrorFromErrno(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      return FileError(FolderOfPathExists(path) ? ErrorKind::FileNotFound : ErrorKind::PathNotFound,
                       path);
    case ENOTDIR:
      return FileError(ErrorKind::PathNotFound, path);
    case EACCES:
    case EPERM:
      return FileError(ErrorKind::PermissionDenied, path);
    case EISDIR:
      return FileError(ErrorKind::PathFileAccessError, path);
    case ENOSPC:
    case EDQUOT:
      return FileError(ErrorKind::DiskFull, path);
    case ENOMEM:
      return FileError(ErrorKind::OutOfMemory, path);
    default:
      return FileError(ErrorKind::System, path, 0, std::strerror(err));
  }
}

FileError ChangedWhileRead(const std::string& path) {
  return FileError(ErrorKind::System, path, 0, "File changed while it was read");
}

}  // namespace tessary
