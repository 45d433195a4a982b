// The one way the core reaches the operating system's files: it opens,
// reads, writes, syncs, links, renames and removes through System, and the
// staging and the maps find what they need here too. The real system is the
// default; a test may put a twin in its place that fails any call it chooses.
//
// Each virtual call is one attempt of one thing the system does, and gives 0
// or the error number; none throws, loops or tries again. What takes more
// than one attempt (a write continued until all of it is written, an ACL
// read again when it grew) is written once, in the members that are not
// virtual, and those throw FileError against the path they are given. The
// system that CurrentSystem() gives makes every interrupted call again.
//
// A path or name that holds a NUL byte names no file: every call that takes
// one refuses it with EINVAL, rather than let the system read it only up to
// the NUL and reach the file that the bytes before it name.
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

// What an open by path is for.
enum class Opening {
  Reading,  // a file, without waiting for a FIFO's writer
  Folder,   // a folder, for the calls that take one
  Writing,  // a file that exists, such as the null device
};

// What an access check asks for: to search a folder or run a program
// (one permission), or to write.
enum class Access { Search, Run, Write };

// An owner or group that SetOwner leaves as it is.
constexpr long kUnchanged = -1;

class System {
 public:
  virtual ~System() = default;

  // Opens path as how asks.
  virtual int Open(const std::string& path, Opening how, File* file) = 0;
  // Opens name in folder for reading, never following a link nor waiting.
  virtual int OpenAt(const File& folder, const std::string& name, File* file) = 0;
  // A new file in folder, open for writing at its offset and for reading
  // anywhere (ReadSome), with permissions (narrowed by the umask): named
  // name, which must not exist yet; or, for an empty name, without a name
  // (EOPNOTSUPP, EISDIR or EINVAL where the file system makes none).
  virtual int Create(const File& folder, const std::string& name, unsigned permissions,
                     File* file) = 0;
  // A descriptor of its own on stream, which closing leaves the stream open.
  virtual int Duplicate(StandardStream stream, File* copy) = 0;
  // Points stream at the file that file is open on.
  virtual int Redirect(const File& file, StandardStream stream) = 0;

  // Reads up to size bytes at offset, whatever the file's own offset, and
  // says how many in *got: 0 at the end.
  virtual int ReadSome(const File& file, char* data, size_t size, uint64_t offset, size_t* got) = 0;
  // Writes up to size bytes at the file's offset, and says how many in *written.
  virtual int WriteSome(const File& file, const char* data, size_t size, size_t* written) = 0;
  // Puts the file's data on disk (SyncData), or its data and its entry
  // (Sync, for a folder).
  virtual int SyncData(const File& file) = 0;
  virtual int Sync(const File& file) = 0;
  // Closes file, reporting what the system reports then: a file system may
  // give a deferred write's failure only here. The file is closed whatever
  // it reports.
  virtual int Close(File& file) = 0;

  // What the system knows of the open file.
  virtual int Status(const File& file, FileInfo* info) = 0;
  // What path names; with followLinks false a link is described itself.
  virtual int StatusOfPath(const std::string& path, bool followLinks, FileInfo* info) = 0;
  // What name in folder is, not following a link there.
  virtual int StatusAt(const File& folder, const std::string& name, FileInfo* info) = 0;
  // Where the link path points.
  virtual int ReadLink(const std::string& path, std::string* target) = 0;
  // Whether the runner may do what access asks with path.
  virtual int CheckAccess(const std::string& path, Access access) = 0;
  // Whether the runner, as its effective user and group, may write name in folder.
  virtual int MayWriteAt(const File& folder, const std::string& name) = 0;
  // The names in folder.
  virtual int List(const File& folder, std::vector<std::string>* names) = 0;

  // Takes the file's exclusive lock without waiting: EWOULDBLOCK while another holds it.
  virtual int TryLock(const File& file) = 0;
  virtual int SetPermissions(const File& file, unsigned permissions) = 0;
  // owner or group may be kUnchanged.
  virtual int SetOwner(const File& file, long owner, long group) = 0;
  // The access ACL of the file at path, or the default ACL of the open
  // folder (which its new files take), as the system stores it, into data of
  // size bytes; size 0 asks only for its length. *length is its length.
  // ENODATA or ENOTSUP where there is none, ERANGE where size is too small.
  virtual int ReadAccessAcl(const std::string& path, char* data, size_t size, size_t* length) = 0;
  virtual int ReadDefaultAcl(const File& folder, char* data, size_t size, size_t* length) = 0;
  // Gives the file the access ACL acl, as ReadAccessAcl gives one; an empty
  // one removes it (ENODATA or ENOTSUP when the file has none to remove).
  virtual int SetAccessAcl(const File& file, const std::string& acl) = 0;

  // Gives the open file, made unnamed, the name name in folder.
  virtual int Link(const File& file, const File& folder, const std::string& name) = 0;
  virtual int Rename(const File& folder, const std::string& from, const std::string& to) = 0;
  virtual int Remove(const File& folder, const std::string& name) = 0;
  // A new folder at path, with permissions (narrowed by the umask); EEXIST
  // when path names anything already.
  virtual int MakeFolder(const std::string& path, unsigned permissions) = 0;
  // Removes the empty folder at path.
  virtual int RemoveFolder(const std::string& path) = 0;

  // What follows is built on the calls above, once for every system.

  // Opens path for reading, and gives what the system knows of it in *info
  // where info is not nullptr. Anything but an ordinary file (a folder, a
  // FIFO, a device, a socket) is a "Path/File access error"; the open never
  // waits for a FIFO's writer. Throws FileError.
  File OpenForReading(const std::string& path, FileInfo* info = nullptr);
  // The open standard stream itself, which the File closes. Makes no call.
  static File Adopt(StandardStream stream);
  // Reads up to size bytes at offset, as ReadSome does; 0 at the end.
  // Throws FileError against path.
  size_t ReadAt(const File& file, char* data, size_t size, uint64_t offset,
                const std::string& path);
  // Writes all size bytes, however many attempts the system needs. Throws
  // FileError against path.
  void Write(const File& file, const char* data, size_t size, const std::string& path);
  // A name that opens the open file itself again. Makes no call.
  static std::string NameOfOpenFile(const File& file);
  // The whole access ACL of the file at path, or the default ACL of the
  // open folder; empty for none. Throws FileError against reportPath.
  std::string AccessAcl(const std::string& path, const std::string& reportPath);
  std::string DefaultAcl(const File& folder, const std::string& reportPath);
  // The umask, read without being set: setting it, even back at once, would
  // give another thread's new files the wrong bits meanwhile. Where the
  // system does not tell (no /proc), the one the process started with.
  unsigned Umask();
};

// The system the core calls: the real one, unless a test has put another in
// its place; either way, every call interrupted by a signal is made again
// (but a close, which on Linux has closed the file even then).
System& CurrentSystem();

// For tests: makes system the one that CurrentSystem() calls, or the real
// one again for nullptr. Returns the one it replaces.
System* ReplaceSystem(System* system);

}  // namespace tessary
