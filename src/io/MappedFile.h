// A whole file mapped into memory for reading, so that lines are read where
// the system keeps the file rather than copied out of it first.
//
// A file that shrinks while it is mapped would end the process with SIGBUS
// at the first touch of a page past its new end. The map is guarded against
// that: the lost pages read as zeros, the map remembers the loss, and Check()
// turns it into a FileError, which callers ask for before they hand on bytes.
// A file replaced under its name is no danger: the map keeps the old one.
// A file that cannot be mapped is read whole instead.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "io/File.h"

namespace tessary {

class MappedFile {
 public:
  // Maps the ordinary file open as file, read-only, as large as it is now.
  // A file of more than largest bytes is refused ("File too large"), with
  // at most one byte more than largest read. REQUIRES: file stays open as
  // long as the map. Throws FileError against path.
  MappedFile(const File& file, const std::string& path,
             size_t largest = std::numeric_limits<size_t>::max());
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const char* Data() const { return data_; }
  size_t Size() const { return size_; }

  // Tells the system that the bytes before offset will not be read again, so
  // that their pages leave the process's resident memory.
  void ReleaseBefore(size_t offset);
  // For a reader that reads the bytes once more from the start, as they were
  // given back: lets ReleaseBefore give the same pages back once more.
  void ReadAgain() { released_ = 0; }

  // Throws FileError (the file shrank while it was read) when any page of the
  // map was lost so far; line is the line being read, for the message.
  void Check(long line) const {
    if (*lost_) Fail(line);
  }
  // Check(), and also fails when the file is now shorter than the map: the
  // bytes of a last page that a shrinking file cut short read as zeros
  // without any signal. Readers call it when they reach the end.
  void CheckAtEnd(long line) const;

 private:
  bool Map();
  void ReadWhole(size_t largest);
  [[noreturn]] void Fail(long line) const;

  const File& file_;
  const char* data_ = nullptr;
  size_t size_ = 0;
  size_t released_ = 0;
  const volatile bool* lost_;  // set by the SIGBUS handler
  int guard_ = -1;             // the map's place among the guarded ranges
  std::string path_;
  std::string copy_;  // the bytes of a file that could not be mapped
};

}  // namespace tessary
