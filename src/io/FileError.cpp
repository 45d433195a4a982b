/*
 * Builds FileError's messages and maps system error numbers onto its kinds. A message is the
 * kind's text, or the system text for kind System, then the path with NULs shown as "<NUL>", then
 * the line when positive. OnlyFirstReplaced extends a failure's finished message through the
 * private Composed constructor.
 */
#include "io/FileError.h"

#include <cerrno>
#include <cstring>

#include "io/Paths.h"

namespace tessary {
namespace {

// path as a message names it: a NUL byte, which would end the message
// where it stands, shows as "<NUL>".
std::string Shown(const std::string& path) {
  std::string shown;
  for (const char c : path) {
    if (c == '\0') {
      shown += "<NUL>";
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string MessageFor(ErrorKind kind, const std::string& path, long line,
                       const std::string& systemText) {
  std::string message =
      (kind == ErrorKind::System ? systemText : KindText(kind)) + ": " + Shown(path);
  if (line > 0) message += ", line " + std::to_string(line);
  return message;
}

}  // namespace

FileError::FileError(ErrorKind kind, std::string path, long line, std::string systemText)
    : std::runtime_error(MessageFor(kind, path, line, systemText)),
      kind_(kind),
      path_(std::move(path)) {}

// Uses message as the whole text, unlike the public constructor, which builds it from kind, path
// and line.
FileError::FileError(Composed, ErrorKind kind, std::string path, const std::string& message)
    : std::runtime_error(message), kind_(kind), path_(std::move(path)) {}

FileError OnlyFirstReplaced(const FileError& failure, const std::string& replaced) {
  // Keeps the failure's kind and path; a failure on b after a was replaced reads "...: b (a is
  // new, b is not)".
  return FileError(FileError::Composed{}, failure.Kind(), failure.Path(),
                   std::string(failure.what()) + " (" + Shown(replaced) + " is new, " +
                       Shown(failure.Path()) + " is not)");
}

std::string KindText(ErrorKind kind) {
  // System breaks out to the shared "System error" text.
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
      // ENOENT with the folder present means the file itself is missing; otherwise a folder on the
      // way is.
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
    // EINVAL counts as a NUL in the name only when the path holds one; other EINVALs fall through
    // to the system's text.
    case EINVAL:
      // What System's calls give for a name holding a NUL.
      if (path.find('\0') != std::string::npos) return NulInName(path);
      [[fallthrough]];
    default:
      // Unlisted numbers keep strerror's text as the message, under kind System.
      return FileError(ErrorKind::System, path, 0, std::strerror(err));
  }
}

FileError NulInName(const std::string& path, long line) {
  return FileError(ErrorKind::System, path, line, "Name holds a NUL byte");
}

FileError ChangedWhileRead(const std::string& path) {
  return FileError(ErrorKind::System, path, 0, "File changed while it was read");
}

}  // namespace tessary
