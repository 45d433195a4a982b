// The one exception type of the core: a failed file step, with its kind and the path it concerned.
#pragma once

#include <new>
#include <stdexcept>
#include <string>

namespace tessary {

enum class ErrorKind {
  FileNotFound,
  PathNotFound,
  InputPastEndOfFile,
  PermissionDenied,
  PathFileAccessError,  // a folder where a file is expected
  DiskFull,
  Overflow,
  OutOfMemory,
  ReplacesInput,      // an output that names the same file as an input
  OpenInLibreOffice,  // an output that LibreOffice has open, and would go on showing
  System,             // any other system error; the message uses the system's own text
};

class FileError : public std::runtime_error {
 public:
  // line is 0 when the failure does not concern one line of the file.
  FileError(ErrorKind kind, std::string path, long line = 0, std::string systemText = "");

  ErrorKind Kind() const { return kind_; }
  const std::string& Path() const { return path_; }

 private:
  friend FileError OnlyFirstReplaced(const FileError& failure, const std::string& replaced);
  struct Composed {};
  FileError(Composed, ErrorKind kind, std::string path, const std::string& message);

  ErrorKind kind_;
  std::string path_;
};

// Calls read and gives what it returns; memory that runs out meanwhile is an
// "Out of memory" failure of path, the file being read.
template <typename Read>
auto BlamingMemoryOn(const std::string& path, Read&& read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    throw FileError(ErrorKind::OutOfMemory, path);
  }
}

// The user-facing name of a kind, such as "File not found".
std::string KindText(ErrorKind kind);

// The failure of the second of two files replaced together, after the first,
// replaced, has its new version and cannot be given its earlier one back:
// the same kind and path, and the message says which of the two is new.
FileError OnlyFirstReplaced(const FileError& failure, const std::string& replaced);

// The FileError that the system error number err means for path.
// Tells a missing file from a missing folder by looking at the path's folder.
FileError ErrorFromErrno(int err, const std::string& path);

// The failure of a name that holds a NUL byte, which no file name can hold:
// "Name holds a NUL byte: <path>", the NUL shown as "<NUL>". path is the
// name itself, or the file whose line line holds it.
FileError NulInName(const std::string& path, long line = 0);

// The failure of a file that another program changed or replaced while it
// was read: "File changed while it was read: <path>".
FileError ChangedWhileRead(const std::string& path);

}  // namespace tessary
