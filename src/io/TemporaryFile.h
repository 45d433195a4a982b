// A file that is written without a name beside its target and takes the
// target's name only when complete and on disk, so that neither a failure, an
// interruption nor a power cut loses the earlier file or leaves another behind.
// Every new file the core writes goes through it.
#pragma once

#include <memory>
#include <string>

#include "io/File.h"
#include "io/LineWriter.h"
#include "io/System.h"

namespace tessary {

class TemporaryFile {
 public:
  // Prepares to replace target: a symbolic link there is followed where the
  // kernel would follow it, and the file it names is the one replaced; an
  // earlier file there must be an ordinary file that may be written, and its
  // permission bits, access ACL, owner and group pass to the new one as far
  // as the runner may give them. Removes temporary files that killed runs
  // left in the folder. Throws FileError against target ("Path not found"
  // against the folder a link points into when that folder is missing).
  explicit TemporaryFile(const std::string& target);
  // Discards the file unless Commit() succeeded.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // The buffered writer of the contents.
  LineWriter& Writer() { return writer_; }

  // Writes everything that in holds, the file open on from. Throws FileError
  // against from or the target.
  void CopyFrom(const File& in, const std::string& from);

  // A name through which a library that opens files itself writes this one:
  // its temporary name where it has one, else a name through /proc. Throws
  // FileError against target when the system offers none.
  std::string NameForWriting();

  // Writes out what is buffered and puts the data on disk. Throws FileError
  // against target.
  void PutOnDisk();

  // PutOnDisk(), then gives the file the target's name and puts the
  // folder's new entry on disk. Throws FileError against target.
  void Commit();

 private:
  void Prepare();
  // Makes the file, with permissions (narrowed by the umask), and locks it.
  void Create(unsigned permissions);
  // An unnamed file, locked; false where the system cannot make one.
  bool CreateUnnamed(unsigned permissions);
  // A named file, locked and still under its name; false when the name was
  // taken, or lost or locked by another before the lock was had.
  bool CreateNamed(unsigned permissions);
  // Takes the lock that marks a live writer; false when another holds it.
  bool Lock();
  // Whether the temporary name still names the open file. Throws FileError
  // when the system cannot tell.
  bool StillNamed();
  // Gives the new file the earlier one's permission bits, its access ACL
  // acl (empty for none), and its owner and group.
  void TakeOver(const FileInfo& earlier, const std::string& acl);
  // Removes the temporary files in the folder whose writer has died.
  void RemoveStaleTemporaryFiles();
  // Removes a named temporary file and closes everything.
  void Discard();
  // Gives the unnamed file a temporary name in the folder.
  void Name();
  // Has an interrupting signal remove temporaryName_, which is not made yet.
  // Throws FileError.
  void ArmCleanup();
  // The temporary name is gone or final: a signal removes nothing.
  void ForgetName();

  System& system_;
  std::string target_;
  File folder_;
  File file_;
  LineWriter writer_;          // writes to file_
  std::string folderPath_;     // the folder of the file replaced, as its path names it
  std::string name_;           // the target's name in its folder
  std::string temporaryName_;  // empty while the file has no name
  int cleanupSlot_ = -1;       // the interrupt cleanup's hold on temporaryName_
};

// Whether name is one that TemporaryFile gives its files: the prefix and
// exactly eight lower-case letters or digits.
bool IsTemporaryFileName(const std::string& name);

}  // namespace tessary
