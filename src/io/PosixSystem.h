// The real System, on Linux: every call is made again after EINTR and every
// short write continued, here and nowhere else, so that a signal whose
// handler returns (a debugger, a stop and continue) changes nothing.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "io/System.h"

namespace tessary {

class PosixSystem : public System {
 public:
  File OpenForReading(const std::string& path) override;
  File Adopt(StandardStream stream) override;
  File DuplicateStandardOutput(const std::string& reportPath) override;
  size_t ReadAt(const File& file, char* data, size_t size, uint64_t offset,
                const std::string& path) override;
  void Write(const File& file, const char* data, size_t size, const std::string& path) override;
  void SyncData(const File& file, const std::string& path) override;
  void Sync(const File& file, const std::string& path) override;
  void Close(File& file, const std::string& path) override;
  std::string NameOfOpenFile(const File& file) override;
  int SilenceStandardError(File* saved) override;
  int RestoreStandardError(const File& saved) override;

  int StatusOf(const File& file, FileInfo* info) override;
  int StatusOfPath(const std::string& path, bool followLinks, FileInfo* info) override;
  int ReadLink(const std::string& path, std::string* target) override;
  int CheckAccess(const std::string& path, Access access) override;
  int ReadAccessAcl(const std::string& path, std::string* acl) override;
  int ReadDefaultAcl(const File& folder, std::string* acl) override;
  unsigned Umask() override;
  unsigned RunnerUser() override;
  unsigned RunnerGroup() override;
  unsigned long ProcessId() override;

  int OpenFolder(const std::string& path, File* folder) override;
  std::vector<std::string> List(const File& folder) override;
  int StatusAt(const File& folder, const std::string& name, FileInfo* info) override;
  int MayWriteAt(const File& folder, const std::string& name) override;
  int OpenAt(const File& folder, const std::string& name, File* file) override;
  int CreateUnnamed(const File& folder, unsigned permissions, File* file) override;
  int CreateNew(const File& folder, const std::string& name, unsigned permissions,
                File* file) override;
  int TryLock(const File& file) override;
  int SetPermissions(const File& file, unsigned permissions) override;
  int SetAccessAcl(const File& file, const std::string& acl) override;
  int RemoveAccessAcl(const File& file) override;
  int SetOwner(const File& file, long owner, long group) override;
  int Link(const File& file, const File& folder, const std::string& name) override;
  int Rename(const File& folder, const std::string& from, const std::string& to) override;
  int Remove(const File& folder, const std::string& name) override;
  int MakeFolder(const std::string& path, unsigned permissions) override;

 protected:
  // For a test twin: asked before every attempt of a call, with the call's
  // name ("write", "fsync", ...); a nonzero answer is the errno that the
  // attempt fails with instead of being made.
  virtual int BeforeAttempt(const char* /*call*/) { return 0; }
  // For a test twin: the most bytes that one write attempt passes on; 0 for no limit.
  virtual size_t WriteAttemptLimit() const { return 0; }

 private:
  // Makes call(), named name, until it ends otherwise than by EINTR, and
  // gives what it gave last; errno is as that attempt left it.
  template <typename Call>
  auto Retried(const char* name, Call&& call) -> decltype(call()) {
    for (;;) {
      decltype(call()) result;
      if (const int fault = BeforeAttempt(name)) {
        errno = fault;
        result = -1;
      } else {
        result = call();
      }
      if (result != -1 || errno != EINTR) return result;
    }
  }
  // 0 when call() succeeded (gave anything but -1), else its errno.
  template <typename Call>
  int Outcome(const char* name, Call&& call) {
    return Retried(name, call) == -1 ? errno : 0;
  }
  // The whole of an extended attribute into value, by get(data, size) as
  // getxattr(2) reads one (size 0 asks for its size), named name; an
  // attribute the file lacks, or a file system without them, gives an empty
  // value. 0, or the errno.
  template <typename Get>
  int ReadWhole(const char* name, Get&& get, std::string* value) {
    for (;;) {
      const ssize_t size = Retried(name, [&] { return get(nullptr, 0); });
      if (size < 0) {
        if (errno != ENODATA && errno != ENOTSUP) return errno;
        value->clear();
        return 0;
      }
      value->assign(static_cast<size_t>(size), '\0');
      const ssize_t got = Retried(name, [&] { return get(value->data(), value->size()); });
      if (got >= 0) {
        value->resize(static_cast<size_t>(got));
        return 0;
      }
      if (errno != ERANGE) return errno;  // ERANGE: it grew; ask again
    }
  }
  // file from a descriptor that fd gave, or errno when it gave -1.
  int Took(int fd, File* file);
};

}  // namespace tessary
