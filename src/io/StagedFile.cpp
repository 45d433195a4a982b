#include "io/StagedFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "io/FileError.h"
#include "io/InterruptCleanup.h"
#include "io/Paths.h"
#include "io/Platform.h"

namespace tessary {
namespace {

// Short and of fixed length, so that it never makes a legal target name too
// long; hidden, because it only ever exists for a moment or after a kill.
constexpr std::string_view kPrefix = ".tessary-";
constexpr size_t kRandomLength = 8;
constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kAttempts = 100;
// A live run's named file is unlocked for the moment between its creation
// and its lock, so only an older file may be a dead run's. A run stopped in
// that moment for longer finds its file gone and makes another.
constexpr int64_t kStaleAge = 60;

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string RandomName() {
  // Uniqueness matters, not secrecy: O_EXCL and EEXIST retries settle clashes.
  static uint64_t counter = 0;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now - seconds);
  uint64_t x = (static_cast<uint64_t>(nanoseconds.count()) << 20) ^
               static_cast<uint64_t>(seconds.count()) ^ (static_cast<uint64_t>(ProcessId()) << 40) ^
               (++counter * 0x9E3779B97F4A7C15ull);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  std::string name(kPrefix);
  for (size_t i = 0; i < kRandomLength; ++i, x /= kAlphabet.size()) {
    name += kAlphabet[x % kAlphabet.size()];
  }
  return name;
}

// Whether the kernel itself would let this process follow a link with the
// status link that lies in a folder with the status folder: in a sticky
// folder that anyone may write (/tmp, a shared program folder), only the
// links of the runner and of the folder's owner are followed. Anyone else's
// link there could aim a run of root's at any file of the system.
bool MayFollow(const FileInfo& link, const FileInfo& folder) {
  constexpr unsigned kSticky = 01000, kOthersWrite = 0002;
  const bool shared =
      (folder.permissions & kSticky) != 0 && (folder.permissions & kOthersWrite) != 0;
  return !shared || link.owner == RunnerUser() || link.owner == folder.owner;
}

// Where target points when it is a symbolic link (followed to the end, even
// when the file it names does not exist yet); otherwise target itself. Links
// in the folders on the way are left to the kernel, which opens them.
// Throws "Permission denied" against target for a link the kernel would not
// follow.
std::string FollowLinks(System& system, const std::string& target) {
  std::string path = target;
  for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit
    FileInfo link, folder;
    if (system.StatusOfPath(path, false, &link) != 0 || link.kind != FileKind::Link) return path;
    const std::string holder = SplitPath(path).folder;
    if (system.StatusOfPath(holder, true, &folder) != 0) return path;
    if (!MayFollow(link, folder)) throw FileError(ErrorKind::PermissionDenied, target);
    std::string next;
    if (system.ReadLink(path, &next) != 0) return path;
    path = next[0] == '/' ? next : JoinPath(holder == "/" ? "" : holder, next);
  }
  throw ErrorFromErrno(ELOOP, target);
}

// The tags of an ACL's entries for the owner, the owning group, the mask
// and everyone else.
constexpr unsigned kOwnerTag = 0x01, kOwningGroupTag = 0x04, kMaskTag = 0x10, kOthersTag = 0x20;

// The permissions (0 to 7) of the first entry with tag in acl: after a
// version word come entries of a tag, the permissions and an id, of 2, 2 and
// 4 bytes, little-endian. -1 when there is no such entry.
int EntryBits(const std::string& acl, unsigned tag) {
  constexpr size_t kHeader = 4, kEntry = 8;
  for (size_t at = kHeader; at + kEntry <= acl.size(); at += kEntry) {
    const auto word = [&](size_t i) {
      return static_cast<unsigned>(static_cast<unsigned char>(acl[at + i])) |
             static_cast<unsigned>(static_cast<unsigned char>(acl[at + i + 1])) << 8;
    };
    if (word(0) == tag) return static_cast<int>(word(2) & 07);
  }
  return -1;
}

// The permissions of the owning group's own entry in acl; 0 when it has none.
unsigned OwningGroupBits(const std::string& acl) {
  const int bits = EntryBits(acl, kOwningGroupTag);
  return bits < 0 ? 0 : static_cast<unsigned>(bits);
}

// The mode bits that a folder whose default ACL is defaults gives a file
// made there with 0777: the owner's, the mask's (or, without one, the owning
// group's) and everyone else's entries.
unsigned ModeOfDefaultAcl(const std::string& defaults) {
  const auto bits = [&](unsigned tag) {
    const int found = EntryBits(defaults, tag);
    return found < 0 ? 0u : static_cast<unsigned>(found);
  };
  const unsigned group =
      EntryBits(defaults, kMaskTag) >= 0 ? bits(kMaskTag) : bits(kOwningGroupTag);
  return bits(kOwnerTag) << 6 | group << 3 | bits(kOthersTag);
}

}  // namespace

bool IsStagedFileName(const std::string& name) {
  return name.size() == kPrefix.size() + kRandomLength &&
         name.compare(0, kPrefix.size(), kPrefix) == 0 &&
         name.find_first_not_of(kAlphabet, kPrefix.size()) == std::string::npos;
}

std::string NewStagedFileName() { return RandomName(); }

StagedFile::StagedFile(const std::string& target)
    : system_(CurrentSystem()), target_(target), writer_(file_, target) {
  try {
    Prepare();
  } catch (...) {
    Discard();  // a constructor that throws gets no destructor call
    throw;
  }
}

void StagedFile::Prepare() {
  const std::string path = FollowLinks(system_, target_);
  PathParts parts = SplitPath(path);
  folderPath_ = parts.folder;
  const std::string& folder = folderPath_;
  name_ = std::move(parts.name);
  if (name_.empty()) throw FileError(ErrorKind::PathFileAccessError, target_);

  if (const int err = system_.Open(folder, Opening::Folder, &folder_)) {
    // A link that points into a folder that does not exist: that folder is
    // what is missing, not the link.
    if (path != target_ && (err == ENOENT || err == ENOTDIR)) {
      throw FileError(ErrorKind::PathNotFound, folder);
    }
    throw ErrorFromErrno(err, target_);
  }

  FileInfo earlier;
  const int missing = system_.StatusAt(folder_, name_, &earlier);
  if (missing == 0) {
    // Only an ordinary file is replaced: never a folder, a FIFO or a device.
    if (earlier.kind != FileKind::Regular) throw FileError(ErrorKind::PathFileAccessError, target_);
    if (const int err = system_.MayWriteAt(folder_, name_)) throw ErrorFromErrno(err, target_);
    earlierAcl_ = system_.AccessAcl(path, target_);
    hasEarlier_ = true;
    earlierInfo_ = earlier;
    RemoveStaleStagedFiles();
    Create();
  } else if (missing == ENOENT) {
    // A link to an open pipe or socket (/dev/stderr into a pipe) leads to no
    // name in a folder, yet the kernel follows it: to what is no file.
    FileInfo followed;
    if (path != target_ && system_.StatusOfPath(target_, true, &followed) == 0) {
      throw FileError(ErrorKind::PathFileAccessError, target_);
    }
    RemoveStaleStagedFiles();
    Create();
  } else {
    throw ErrorFromErrno(missing, target_);
  }
}

// A live writer holds a lock on its file from just after it is made until it
// is gone. Only what this program could have made goes: a regular file of the
// runner's with exactly such a name, one link to it, not changed for
// kStaleAge seconds, and nobody's lock.
void StagedFile::RemoveStaleStagedFiles() {
  const int64_t now = NowSeconds();
  std::vector<std::string> names;
  // Where the folder cannot be listed, what killed runs left waits for a later run.
  if (system_.List(folder_, &names) != 0) return;
  for (const std::string& name : names) {
    if (!IsStagedFileName(name)) continue;
    File file;
    if (system_.OpenAt(folder_, name, &file) != 0) continue;
    FileInfo locked, named;
    // The name must still be the file that was locked, or another run's new file could go.
    if (system_.Status(file, &locked) == 0 && locked.kind == FileKind::Regular &&
        locked.owner == RunnerUser() && locked.links == 1 &&
        now - locked.modifiedSeconds > kStaleAge && system_.TryLock(file) == 0 &&
        system_.StatusAt(folder_, name, &named) == 0 && named.SameFileAs(locked)) {
      system_.Remove(folder_, name);
    }
  }
}

void StagedFile::Create() {
  if (CreateUnnamed()) return;
  // File systems without O_TMPFILE get a named file, removed on failure and
  // on interrupting signals, and by a later run after a kill.
  for (int attempt = 0; !CreateNamed(); ++attempt) {
    if (attempt == kAttempts) throw ErrorFromErrno(EEXIST, target_);
  }
}

bool StagedFile::CreateUnnamed() {
  // Nobody else can reach a file without a name, so a new one is made as
  // the folder makes any file (the umask, or the folder's default ACL); one
  // that replaces an earlier file gets that file's bits later.
  const unsigned permissions = hasEarlier_ ? 0600 : 0666;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (const int err = system_.Create(folder_, "", permissions, &file_)) {
      if (err == EOPNOTSUPP || err == EISDIR || err == EINVAL) return false;
      throw ErrorFromErrno(err, target_);
    }
    // The folder of the names that open files have, such as /proc/self/fd.
    const std::string openFiles = SplitPath(system_.NameOfOpenFile(file_)).folder;
    if (system_.CheckAccess(openFiles, Access::Search) != 0) {
      file_ = File();  // without /proc it could never be given a name
      return false;
    }
    if (Lock()) {
      unnamed_ = true;
      return true;
    }
    file_ = File();  // only a process that reached it through /proc holds it: make another
  }
  throw ErrorFromErrno(EWOULDBLOCK, target_);
}

bool StagedFile::CreateNamed() {
  temporaryName_ = RandomName();
  ArmCleanup();
  // Owner-only until TakeOver(): in a folder that others may write, nobody
  // else can open it, so nobody can take its lock first and hold up the run.
  if (const int err = system_.Create(folder_, temporaryName_, 0600, &file_)) {
    ForgetName();
    if (err == EEXIST) return false;
    throw ErrorFromErrno(err, target_);
  }
  // Between the open and the lock, another run may take the file for a
  // killed run's and remove it. Once the lock is had and the name still is
  // this file, no other run removes it: removing takes the lock.
  const bool locked = Lock();
  if (locked && StillNamed()) return true;
  // A run that holds the lock to remove it finds it gone, and lets it be.
  if (!locked && StillNamed()) system_.Remove(folder_, temporaryName_);
  ForgetName();
  file_ = File();
  return false;
}

bool StagedFile::Lock() {
  const int err = system_.TryLock(file_);
  if (err == 0) return true;
  if (err != EWOULDBLOCK) throw ErrorFromErrno(err, target_);
  return false;
}

bool StagedFile::StillNamed() {
  // A question the system cannot answer is a failure, not a "no": taken for
  // one, it would leave the file under its name for good.
  FileInfo open, named;
  if (const int err = system_.Status(file_, &open)) throw ErrorFromErrno(err, target_);
  const int err = system_.StatusAt(folder_, temporaryName_, &named);
  if (err == ENOENT) return false;
  if (err != 0) throw ErrorFromErrno(err, target_);
  return open.SameFileAs(named);
}

unsigned StagedFile::NewFileBits() {
  const std::string defaults = system_.DefaultAcl(folder_, target_);
  // A folder's default ACL, where it has one, decides instead of the umask.
  if (!defaults.empty()) return ModeOfDefaultAcl(defaults) & 0666;
  return 0666 & ~system_.Umask();
}

void StagedFile::TakeOver() {
  if (!hasEarlier_) {
    if (unnamed_) return;  // made with the folder's own bits already
    // Made owner-only, with the folder's default ACL narrowed to match:
    // these bits give it what a file made with 0666 would have had.
    if (const int err = system_.SetPermissions(file_, NewFileBits())) {
      throw ErrorFromErrno(err, target_);
    }
    return;
  }
  const FileInfo& earlier = earlierInfo_;
  const std::string& acl = earlierAcl_;
  // Permission bits only: a setuid or setgid bit never passes to a file this
  // run made.
  const unsigned permissions = earlier.permissions & 0777;
  if (const int err = system_.SetPermissions(file_, permissions)) {
    throw ErrorFromErrno(err, target_);
  }
  if (acl.empty()) {
    // An ACL that the folder's default gave the new file would grant what
    // the earlier file did not.
    const int err = system_.SetAccessAcl(file_, "");
    if (err != 0 && err != ENODATA && err != ENOTSUP) throw ErrorFromErrno(err, target_);
  } else if (system_.SetAccessAcl(file_, acl) != 0) {
    // Without its ACL the mode's group bits, which were the ACL's mask, would
    // give the owning group what only named entries had: they take the
    // owning group's own entry instead.
    const unsigned narrowed = (permissions & ~070u) | (permissions & (OwningGroupBits(acl) << 3));
    if (const int err = system_.SetPermissions(file_, narrowed)) {
      throw ErrorFromErrno(err, target_);
    }
  }
  // Last, as after it the file may no longer be the runner's to change. Where
  // the runner may not give the file away, it keeps the group if it can.
  if (earlier.owner == RunnerUser() && earlier.group == RunnerGroup()) return;
  const int err =
      system_.SetOwner(file_, static_cast<long>(earlier.owner), static_cast<long>(earlier.group));
  if (err == 0) return;
  if (err != EPERM) throw ErrorFromErrno(err, target_);
  const int kept = system_.SetOwner(file_, kUnchanged, static_cast<long>(earlier.group));
  if (kept != 0 && kept != EPERM) throw ErrorFromErrno(kept, target_);
}

void StagedFile::CopyFrom(const File& in, const std::string& from) {
  char buffer[8192];
  uint64_t offset = 0;
  while (const size_t got = system_.ReadAt(in, buffer, sizeof buffer, offset, from)) {
    writer_.Write(std::string_view(buffer, got));
    offset += got;
  }
}

std::string StagedFile::NameForWriting() {
  // A file made with a name (where the system makes no unnamed ones) is
  // reached by that name; an unnamed one only through /proc.
  if (!temporaryName_.empty()) return JoinPath(folderPath_, temporaryName_);
  std::string name = system_.NameOfOpenFile(file_);
  if (system_.CheckAccess(name, Access::Write) != 0) {
    throw FileError(ErrorKind::System, target_, 0, "Cannot reach the file through /proc");
  }
  return name;
}

void StagedFile::Name() {
  for (int attempt = 0;; ++attempt) {
    temporaryName_ = RandomName();
    ArmCleanup();
    const int err = system_.Link(file_, folder_, temporaryName_);
    if (err == 0) return;
    ForgetName();
    if (err != EEXIST || attempt == kAttempts) throw ErrorFromErrno(err, target_);
  }
}

void StagedFile::PutOnDisk() {
  writer_.Flush();
  if (const int err = system_.SyncData(file_)) throw ErrorFromErrno(err, target_);
}

void StagedFile::Finish() {
  // Data first, then the name: after a power cut the target holds either the
  // earlier file or the whole new one, never an empty one.
  PutOnDisk();
  // Last before the name, as from now on others may open it.
  TakeOver();
  if (temporaryName_.empty()) Name();
}

void StagedFile::TakeName() {
  RefuseChangedTarget();  // the last step before the rename: see there
  if (const int err = system_.Rename(folder_, temporaryName_, name_)) {
    throw ErrorFromErrno(err, target_);
  }
  ForgetName();
}

void StagedFile::SyncFolder() {
  // The new file is in place already; a failure here means only that the
  // rename might not survive a power cut.
  if (const int err = system_.Sync(folder_)) throw ErrorFromErrno(err, target_);
}

void StagedFile::CommitIfStill(const FileInfo& version) {
  replaces_ = version;
  Commit();
}

void StagedFile::RefuseChangedTarget() {
  if (!replaces_) return;
  // No system call renames over a name only while it gives a given file, so
  // a save can still slip in between this look and the rename. What is left
  // is the time between two calls that follow each other directly, with the
  // copy written and on disk before either: an editor's own rename must land
  // in those microseconds, where without the look any save during the whole
  // copy and sync was lost. An editor that writes over the file in place
  // changes its size or time of change, which the look sees too.
  FileInfo named;
  const int err = system_.StatusAt(folder_, name_, &named);
  if (err == ENOENT) throw ChangedWhileRead(target_);  // moved away, perhaps to be saved again
  if (err != 0) throw ErrorFromErrno(err, target_);
  if (!named.SameVersionAs(*replaces_)) throw ChangedWhileRead(target_);
}

void StagedFile::Commit() {
  Finish();
  TakeName();
  SyncFolder();
}

void StagedFile::KeepEarlier() {
  // What the name gives now is what the rename replaces.
  const int err = system_.OpenAt(folder_, name_, &kept_);
  if (err == ENOENT) {
    nothingToKeep_ = true;
    return;
  }
  FileInfo info;
  if (err != 0 || system_.Status(kept_, &info) != 0 || info.kind != FileKind::Regular) {
    kept_ = File();
    return;
  }
  // A file with another name keeps it when the rename takes this one, so
  // the open file can be named again if it must go back, and meanwhile no
  // name of ours is left to a kill: a second name of it here would be, to a
  // later run, like the user's own link of that name, which it never removes.
  if (info.links > 1) return;
  // Once replaced, it looks like a killed run's file to another run's
  // cleanup, which takes the lock first. A lock that someone else holds
  // keeps the cleanup away as well.
  system_.TryLock(kept_);
  if (!NameKept()) kept_ = File();
}

bool StagedFile::NameKept() {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    keptName_ = RandomName();
    keptSlot_ = ArmInterruptCleanup(folder_.Descriptor(), keptName_.c_str());
    if (keptSlot_ < 0) break;
    const int linked = system_.Link(kept_, folder_, keptName_);
    if (linked == 0) return true;
    ForgetKept();
    if (linked != EEXIST) break;
  }
  ForgetKept();
  return false;
}

bool StagedFile::PutEarlierBack() {
  // Only while the name still gives this run's file: a newer one of
  // another's is left alone.
  FileInfo mine, named;
  if (system_.Status(file_, &mine) != 0 || system_.StatusAt(folder_, name_, &named) != 0 ||
      !named.SameFileAs(mine)) {
    return false;
  }
  if (nothingToKeep_) return system_.Remove(folder_, name_) == 0;
  // An earlier file kept open only, as it has another name, gets one here
  // first; it fails where that other name went meanwhile.
  if (keptName_.empty() && !(kept_.IsOpen() && NameKept())) return false;
  if (system_.Rename(folder_, keptName_, name_) != 0) return false;
  ForgetKept();
  return true;
}

void StagedFile::DropEarlier() {
  // A name that cannot be removed now is tried again on discarding, and is
  // left to a later run's cleanup after that.
  if (!keptName_.empty() && system_.Remove(folder_, keptName_) != 0) return;
  ForgetKept();
  kept_ = File();
}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::ForgetKept() {
  DisarmInterruptCleanup(keptSlot_);
  keptSlot_ = -1;
  keptName_.clear();
}

void StagedFile::ArmCleanup() {
  cleanupSlot_ = ArmInterruptCleanup(folder_.Descriptor(), temporaryName_.c_str());
  // A name that no signal would remove must not be made.
  if (cleanupSlot_ < 0) {
    temporaryName_.clear();
    throw ErrorFromErrno(EMFILE, target_);
  }
}

void StagedFile::ForgetName() {
  DisarmInterruptCleanup(cleanupSlot_);
  cleanupSlot_ = -1;
  temporaryName_.clear();
}

void StagedFile::Discard() {
  if (!temporaryName_.empty()) {
    system_.Remove(folder_, temporaryName_);
    ForgetName();
  }
  // A kept earlier file is needed no longer: it is a second name of the
  // file still at the target, or the new file has the name for good.
  if (!keptName_.empty()) system_.Remove(folder_, keptName_);
  ForgetKept();
  kept_ = File();
  file_ = File();
  folder_ = File();
}

}  // namespace tessary
