// A file that is written without a name beside its target and takes the
// target's name only when complete and on disk, so that neither a failure, an
// interruption nor a power cut loses the earlier file or leaves another behind.
// Every new file the core writes goes through it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "io/File.h"
#include "io/LineWriter.h"
#include "io/System.h"

namespace tessary {

class StagedFile {
 public:
  // Prepares to replace target: a symbolic link there is followed where the
  // kernel would follow it, and the file it names is the one replaced; what
  // the kernel finds there must be no file or an ordinary one that may be
  // written (not a pipe that /dev/stdout leads to), and an earlier file's
  // permission bits, access ACL, owner and group pass to the new one as far
  // as the runner may give them, just before it takes its name; until then
  // only the runner may open it. Removes temporary files that killed runs
  // left in the folder. Throws FileError against target ("Path not found"
  // against the folder a link points into when that folder is missing).
  explicit StagedFile(const std::string& target);
  // Discards the file unless Commit() succeeded.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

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

  // PutOnDisk(), then gives the file the target's final permissions and the
  // target's name, and puts the folder's new entry on disk. Throws FileError
  // against target.
  void Commit();

  // Commit(), but only while the target's name still gives the file that
  // version describes, unchanged (see FileInfo::SameVersionAs): otherwise
  // throws ChangedWhileRead against target and leaves what the name gives
  // alone. For a new file made from the target's own contents, so that a
  // save from another program meanwhile is not replaced.
  void CommitIfStill(const FileInfo& version);

 private:
  friend void CommitBoth(StagedFile& first, StagedFile& second);

  void Prepare();
  // Makes the file, locked; one with a name only the runner may open until
  // TakeOver().
  void Create();
  // An unnamed file, locked; false where the system cannot make one.
  bool CreateUnnamed();
  // A named file, owner-only, locked and still under its name; false when
  // the name was taken, or lost or locked by another before the lock was had.
  bool CreateNamed();
  // Takes the lock that marks a live writer; false when another holds it.
  bool Lock();
  // Whether the temporary name still names the open file. Throws FileError
  // when the system cannot tell.
  bool StillNamed();
  // Gives the new file the earlier one's permission bits, its access ACL
  // (empty for none), and its owner and group; or a new file's bits.
  void TakeOver();
  // The permission bits that the folder gives a file made with 0666: its
  // default ACL's, or 0666 narrowed by the umask.
  unsigned NewFileBits();
  // PutOnDisk(), TakeOver(), and a temporary name for an unnamed file: all
  // that comes before taking the target's name.
  void Finish();
  // Gives the finished file the target's name. Throws FileError against
  // target; the target is then as it was.
  void TakeName();
  // Puts the folder's new entry on disk. Throws FileError against target.
  void SyncFolder();
  // Before TakeName(): keeps the file now at the target's name under a
  // temporary one, so that PutEarlierBack() can restore it; one that has
  // other names is only kept open. Where the system cannot (no hard links, a
  // file the runner may not read), nothing is kept.
  void KeepEarlier();
  // Gives the kept earlier file a temporary name, keptName_; false where it
  // cannot.
  bool NameKept();
  // After TakeName(): the target's name gives again what it gave before,
  // the earlier file or none. False where that could not be done.
  bool PutEarlierBack();
  // After TakeName(), once the earlier file is not needed: removes it.
  void DropEarlier();
  // Removes the temporary files in the folder whose writer has died.
  void RemoveStaleStagedFiles();
  // Removes a named temporary file and closes everything.
  void Discard();
  // Gives the unnamed file a temporary name in the folder.
  void Name();
  // Throws ChangedWhileRead when the target's name no longer gives
  // replaces_; does nothing when replaces_ is not set.
  void RefuseChangedTarget();
  // Has an interrupting signal remove temporaryName_, which is not made yet.
  // Throws FileError.
  void ArmCleanup();
  // The earlier file is no longer kept under keptName_.
  void ForgetKept();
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
  bool hasEarlier_ = false;    // an earlier file was at the name when prepared
  FileInfo earlierInfo_;       // that file's, when hasEarlier_
  std::string earlierAcl_;     // that file's access ACL; empty for none
  bool unnamed_ = false;       // made without a name, so by the folder's rules
  // What KeepEarlier() keeps: the earlier file, open, and locked so that no
  // other run's cleanup takes it under keptName_ where it has no other name;
  // or whether there was none.
  File kept_;
  std::string keptName_;
  int keptSlot_ = -1;
  bool nothingToKeep_ = false;
  // The only version of the target that Commit replaces; any when not set.
  std::optional<FileInfo> replaces_;
};

// Whether name is one that StagedFile gives its files: the prefix and
// exactly eight lower-case letters or digits.
bool IsStagedFileName(const std::string& name);

// A fresh name of that kind, for a file that has it only for a moment (a
// workbook's temporary part where the folder makes no unnamed files): where
// a kill leaves one, a later run's cleanup takes it as it takes any.
std::string NewStagedFileName();

}  // namespace tessary
