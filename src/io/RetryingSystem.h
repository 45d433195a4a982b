// The system the core calls, in front of the real one or a test's twin: it
// passes every call on and makes it again while a signal interrupts it, so
// that a signal whose handler returns (a debugger, a stop and continue)
// changes nothing, whichever system is behind it.
#pragma once

#include <cerrno>

#include "io/System.h"

namespace tessary {

class RetryingSystem : public System {
 public:
  // Passes every call on to the system that behind() gives at the time.
  explicit RetryingSystem(System& (*behind)()) : behind_(behind) {}

  int Open(const std::string& path, Opening how, File* file) override;
  int OpenAt(const File& folder, const std::string& name, File* file) override;
  int Create(const File& folder, const std::string& name, unsigned permissions,
             File* file) override;
  int Duplicate(StandardStream stream, File* copy) override;
  int Redirect(const File& file, StandardStream stream) override;
  int ReadSome(const File& file, char* data, size_t size, uint64_t offset, size_t* got) override;
  int WriteSome(const File& file, const char* data, size_t size, size_t* written) override;
  int SyncData(const File& file) override;
  int Sync(const File& file) override;
  int Close(File& file) override;
  int Status(const File& file, FileInfo* info) override;
  int StatusOfPath(const std::string& path, bool followLinks, FileInfo* info) override;
  int StatusAt(const File& folder, const std::string& name, FileInfo* info) override;
  int ReadLink(const std::string& path, std::string* target) override;
  int CheckAccess(const std::string& path, Access access) override;
  int MayWriteAt(const File& folder, const std::string& name) override;
  int List(const File& folder, std::vector<std::string>* names) override;
  int TryLock(const File& file) override;
  int SetPermissions(const File& file, unsigned permissions) override;
  int SetOwner(const File& file, long owner, long group) override;
  int ReadAccessAcl(const std::string& path, char* data, size_t size, size_t* length) override;
  int ReadDefaultAcl(const File& folder, char* data, size_t size, size_t* length) override;
  int SetAccessAcl(const File& file, const std::string& acl) override;
  int Link(const File& file, const File& folder, const std::string& name) override;
  int Rename(const File& folder, const std::string& from, const std::string& to) override;
  int Remove(const File& folder, const std::string& name) override;
  int MakeFolder(const std::string& path, unsigned permissions) override;
  int RemoveFolder(const std::string& path) override;

 private:
  // call(behind), made again while it gives EINTR; what it gave last.
  template <typename Call>
  int Retried(Call&& call) {
    for (;;) {
      const int err = call(behind_());
      if (err != EINTR) return err;
    }
  }

  System& (*behind_)();
};

}  // namespace tessary
