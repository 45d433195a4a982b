// A file that is written without a name beside its target and takes the
// target's name only when complete and on disk, so that neither a failure, an
// interruption nor a power cut loses the earlier file or leaves another behind.
#pragma once

#include <string>

#include "text/Platform.h"

namespace tessary {

class TemporaryFile {
 public:
  // Prepares to replace target: a symbolic link there is followed, and the
  // file it names is the one replaced; an earlier file there must be an
  // ordinary file that may be written, and its permissions pass to the new
  // one. Removes temporary files that killed runs left in the folder.
  // Throws FileError against target.
  explicit TemporaryFile(const std::string& target);
  // Discards the file unless Commit() succeeded.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // A handle to write the contents through; close it before Commit().
  FileHandle OpenForWriting();

  // Puts the data on disk, gives the file the target's name, and puts the
  // folder's new entry on disk. Throws FileError against target.
  void Commit();

 private:
  void Prepare();
  void Create();
  // Removes a named temporary file and closes everything.
  void Discard();
  // Gives the unnamed file a temporary name in the folder.
  void Name();

  std::string target_;
  int folder_ = -1;
  int file_ = -1;
  std::string name_;           // the target's name in its folder
  std::string temporaryName_;  // empty while the file has no name
  bool committed_ = false;
};

// Whether name is one that TemporaryFile gives its files.
bool IsTemporaryFileName(const std::string& name);

}  // namespace tessary
