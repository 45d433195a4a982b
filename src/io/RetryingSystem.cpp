/*
 * Forwards each file call to the system that behind_ returns at that moment, repeating it while it
 * gives EINTR and handing back the last result. Because behind_ is fetched again on every attempt,
 * a test can change the system behind between calls. Close is the one call made only once, with
 * its EINTR reported as 0. Each repeat passes the arguments it was first given.
 */
#include "io/RetryingSystem.h"

namespace tessary {

int RetryingSystem::Open(const std::string& path, Opening how, File* file) {
  return Retried([&](System& s) { return s.Open(path, how, file); });
}

int RetryingSystem::OpenAt(const File& folder, const std::string& name, File* file) {
  return Retried([&](System& s) { return s.OpenAt(folder, name, file); });
}

int RetryingSystem::Create(const File& folder, const std::string& name, unsigned permissions,
                           File* file) {
  return Retried([&](System& s) { return s.Create(folder, name, permissions, file); });
}

int RetryingSystem::Duplicate(StandardStream stream, File* copy) {
  return Retried([&](System& s) { return s.Duplicate(stream, copy); });
}

int RetryingSystem::Redirect(const File& file, StandardStream stream) {
  return Retried([&](System& s) { return s.Redirect(file, stream); });
}

int RetryingSystem::ReadSome(const File& file, char* data, size_t size, uint64_t offset,
                             size_t* got) {
  // With PosixSystem behind, a repeated read asks for the same offset again, since pread takes the
  // offset as an argument.
  return Retried([&](System& s) { return s.ReadSome(file, data, size, offset, got); });
}

int RetryingSystem::WriteSome(const File& file, const char* data, size_t size, size_t* written) {
  // A POSIX write that moved any bytes gives their count rather than EINTR, so a repeat passes
  // bytes none of which were written.
  return Retried([&](System& s) { return s.WriteSome(file, data, size, written); });
}

int RetryingSystem::SyncData(const File& file) {
  return Retried([&](System& s) { return s.SyncData(file); });
}

int RetryingSystem::Sync(const File& file) {
  return Retried([&](System& s) { return s.Sync(file); });
}

int RetryingSystem::Close(File& file) {
  // Never made again: an interrupted close has still closed the descriptor
  // on Linux, and a second one could close another file's.
  const int err = behind_().Close(file);
  // So the caller treats an interrupted close as done and makes no second close.
  return err == EINTR ? 0 : err;
}

int RetryingSystem::Status(const File& file, FileInfo* info) {
  // Status and the other queries change no file, so a repeat ends as one uninterrupted call would.
  return Retried([&](System& s) { return s.Status(file, info); });
}

int RetryingSystem::StatusOfPath(const std::string& path, bool followLinks, FileInfo* info) {
  return Retried([&](System& s) { return s.StatusOfPath(path, followLinks, info); });
}

int RetryingSystem::StatusAt(const File& folder, const std::string& name, FileInfo* info) {
  return Retried([&](System& s) { return s.StatusAt(folder, name, info); });
}

int RetryingSystem::ReadLink(const std::string& path, std::string* target) {
  return Retried([&](System& s) { return s.ReadLink(path, target); });
}

int RetryingSystem::CheckAccess(const std::string& path, Access access) {
  return Retried([&](System& s) { return s.CheckAccess(path, access); });
}

int RetryingSystem::MayWriteAt(const File& folder, const std::string& name) {
  return Retried([&](System& s) { return s.MayWriteAt(folder, name); });
}

int RetryingSystem::List(const File& folder, std::vector<std::string>* names) {
  // Each attempt starts the listing over; PosixSystem clears names itself before filling it.
  return Retried([&](System& s) { return s.List(folder, names); });
}

int RetryingSystem::TryLock(const File& file) {
  // EWOULDBLOCK is not EINTR, so a lock that is held is reported at once, not retried.
  return Retried([&](System& s) { return s.TryLock(file); });
}

int RetryingSystem::SetPermissions(const File& file, unsigned permissions) {
  // Setting the same permissions, owner or ACL twice leaves the file as setting them once would,
  // so a repeat ends as one call would.
  return Retried([&](System& s) { return s.SetPermissions(file, permissions); });
}

int RetryingSystem::SetOwner(const File& file, long owner, long group) {
  return Retried([&](System& s) { return s.SetOwner(file, owner, group); });
}

int RetryingSystem::ReadAccessAcl(const std::string& path, char* data, size_t size,
                                  size_t* length) {
  return Retried([&](System& s) { return s.ReadAccessAcl(path, data, size, length); });
}

int RetryingSystem::ReadDefaultAcl(const File& folder, char* data, size_t size, size_t* length) {
  return Retried([&](System& s) { return s.ReadDefaultAcl(folder, data, size, length); });
}

int RetryingSystem::SetAccessAcl(const File& file, const std::string& acl) {
  return Retried([&](System& s) { return s.SetAccessAcl(file, acl); });
}

int RetryingSystem::Link(const File& file, const File& folder, const std::string& name) {
  // Link, Rename and Remove are repeated in the same way, each with the names it was first given.
  return Retried([&](System& s) { return s.Link(file, folder, name); });
}

int RetryingSystem::Rename(const File& folder, const std::string& from, const std::string& to) {
  return Retried([&](System& s) { return s.Rename(folder, from, to); });
}

int RetryingSystem::Remove(const File& folder, const std::string& name) {
  return Retried([&](System& s) { return s.Remove(folder, name); });
}

int RetryingSystem::MakeFolder(const std::string& path, unsigned permissions) {
  return Retried([&](System& s) { return s.MakeFolder(path, permissions); });
}

int RetryingSystem::RemoveFolder(const std::string& path) {
  return Retried([&](System& s) { return s.RemoveFolder(path); });
}

}  // namespace tessary
