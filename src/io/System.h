// The one way the core reaches the operating system's files: it opens,
// reads, writes, syncs, links, renames and removes through System, and the
// staging and the maps find what they need here too. The real system is the
// default; a test may put a twin in its place that fails any call it chooses.
//
// The calls that a caller answers itself throw FileError against the path
// they are given. The staging's own steps, which tell one refusal from
// another (a file system without unnamed files, a name already taken), give
// 0 or the error number instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/File.h"

namespace tessary {

enum class FileKind { Regular, Folder, Link, Other };

// What the system knows of a file.
struct FileInfo {
  uint64_t device = 0;
  uint64_t inode = 0;
  FileKind kind = FileKind::Other;
  unsigned permissions = 0;  // the twelve mode bits, setuid, setgid and sticky among them
  unsigned owner = 0;
  unsigned group = 0;
  uint64_t links = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0;
  long modifiedNanoseconds = 0;

  // Whether both name one file.
  bool SameFileAs(const FileInfo& other) const {
    return device == other.device && inode == other.inode;
  }
  // Whether both are one version of one file: the same file, size and time of change.
  bool SameVersionAs(const FileInfo& other) const {
    return SameFileAs(other) && size == other.size && modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds;
  }
};

enum class StandardStream { Output, Error };

// What an access check asks for.
enum class Access { Search, Write };

// An owner or group that SetOwner leaves as it is.
constexpr long kUnchanged = -1;

class System {
 public:
  virtual ~System() = default;

  // Opens path for reading. Anything but an ordinary file (a folder, a FIFO,
  // a device, a socket) is a "Path/File access error"; the open never waits
  // for a FIFO's writer. Throws FileError.
  virtual File OpenForReading(const std::string& path) = 0;
  // The open standard stream itself, which the File closes. Makes no call.
  virtual File Adopt(StandardStream stream) = 0;
  // A descriptor of its own on standard output, which closing leaves the
  // stream open. Throws FileError against reportPath.
  virtual File DuplicateStandardOutput(const std::string& reportPath) = 0;
  // What the system knows of the open file. Throws FileError against path.
  FileInfo Status(const File& file, const std::string& path);
  // Reads up to size bytes at offset, whatever the file's own offset; 0 at
  // the end. Throws FileError against path.
  virtual size_t ReadAt(const File& file, char* data, size_t size, uint64_t offset,
                        const std::string& path) = 0;
  // Writes all size bytes, however many attempts the system needs. Throws
  // FileError against path.
  virtual void Write(const File& file, const char* data, size_t size, const std::string& path) = 0;
  // Puts the file's data on disk (SyncData), or its data and its entry
  // (Sync, for a folder). Throw FileError against path.
  virtual void SyncData(const File& file, const std::string& path) = 0;
  virtual void Sync(const File& file, const std::string& path) = 0;
  // Closes file, reporting what the system reports then: a file system may
  // give a deferred write's failure only here. Throws FileError against path.
  virtual void Close(File& file, const std::string& path) = 0;
  // A name that opens the open file itself again.
  virtual std::string NameOfOpenFile(const File& file) = 0;
  // Points standard error at the null device, giving a descriptor of its own
  // on the stream it was in as saved; RestoreStandardError(saved) points it
  // back. For a library that writes its own lines there.
  virtual int SilenceStandardError(File* saved) = 0;
  virtual int RestoreStandardError(const File& saved) = 0;

  // What the system knows of the open file.
  virtual int StatusOf(const File& file, FileInfo* info) = 0;
  // What path names; with followLinks false a link is described itself.
  virtual int StatusOfPath(const std::string& path, bool followLinks, FileInfo* info) = 0;
  // Where the link path points.
  virtual int ReadLink(const std::string& path, std::string* target) = 0;
  // Whether the runner may do what access asks with path.
  virtual int CheckAccess(const std::string& path, Access access) = 0;
  // The access ACL of the file at path, as the system stores it; empty for none.
  virtual int ReadAccessAcl(const std::string& path, std::string* acl) = 0;
  // The default ACL of the open folder, which its new files take; empty for none.
  virtual int ReadDefaultAcl(const File& folder, std::string* acl) = 0;
  // The umask, read without being set: setting it, even back at once, would
  // give another thread's new files the wrong bits meanwhile. 077 where the
  // system does not tell, so that a file is never made wider than it allows.
  virtual unsigned Umask() = 0;
  // The runner's effective user and group.
  virtual unsigned RunnerUser() = 0;
  virtual unsigned RunnerGroup() = 0;
  virtual unsigned long ProcessId() = 0;

  virtual int OpenFolder(const std::string& path, File* folder) = 0;
  // The names in folder; empty when it cannot be listed.
  virtual std::vector<std::string> List(const File& folder) = 0;
  // What name in folder is, not following a link there.
  virtual int StatusAt(const File& folder, const std::string& name, FileInfo* info) = 0;
  virtual int MayWriteAt(const File& folder, const std::string& name) = 0;
  // Opens name in folder for reading, never following a link nor waiting.
  virtual int OpenAt(const File& folder, const std::string& name, File* file) = 0;
  // A new file for writing in folder, without a name, with permissions
  // (narrowed by the umask).
  virtual int CreateUnnamed(const File& folder, unsigned permissions, File* file) = 0;
  // A new file for writing, name in folder, which must not exist yet.
  virtual int CreateNew(const File& folder, const std::string& name, unsigned permissions,
                        File* file) = 0;
  // Takes the file's exclusive lock without waiting: EWOULDBLOCK while another holds it.
  virtual int TryLock(const File& file) = 0;
  virtual int SetPermissions(const File& file, unsigned permissions) = 0;
  virtual int SetAccessAcl(const File& file, const std::string& acl) = 0;
  // ENODATA or ENOTSUP when the file has no ACL to remove.
  virtual int RemoveAccessAcl(const File& file) = 0;
  // owner or group may be kUnchanged.
  virtual int SetOwner(const File& file, long owner, long group) = 0;
  // Gives the open file, made unnamed, the name name in folder.
  virtual int Link(const File& file, const File& folder, const std::string& name) = 0;
  virtual int Rename(const File& folder, const std::string& from, const std::string& to) = 0;
  virtual int Remove(const File& folder, const std::string& name) = 0;
  // A new folder at path, with permissions (narrowed by the umask); EEXIST
  // when path names anything already.
  virtual int MakeFolder(const std::string& path, unsigned permissions) = 0;
};

// The system the core calls: the real one, unless a test has put another in its place.
System& CurrentSystem();

// For tests: makes system the one that CurrentSystem() gives, or the real
// one again for nullptr. Returns the one it replaces.
System* ReplaceSystem(System* system);

}  // namespace tessary
