// The failing twin of the real system for tests: it wraps the system that
// the core called before it, passes every call on to it, and can make any
// call fail with a chosen errno instead, count the calls, and make writes come
// back short. While it lives it is the system that the core calls, and so
// every call it fails with EINTR is made again, as a real one would be.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "io/System.h"

namespace tessary::testing {

class FailingSystem : public System {
 public:
  // Asked before every call is passed on, with the name of the system call
  // that it makes ("write", "fsync", "openat O_TMPFILE", ...); a nonzero
  // answer is the errno that the call fails with instead.
  using Fault = std::function<int(const char* call)>;

  FailingSystem() : wrapped_(*ReplaceSystem(this)) {}
  ~FailingSystem() override { ReplaceSystem(&wrapped_); }
  FailingSystem(const FailingSystem&) = delete;
  FailingSystem& operator=(const FailingSystem&) = delete;

  // Every attempt from now on is put to fault; an empty one plants nothing.
  void OnEveryAttempt(Fault fault) { fault_ = std::move(fault); }

  // Attempt number n, counted from 1 as Attempts() counts them, fails with
  // err; 0 for none.
  void FailAttempt(long n, int err) {
    failing_ = n;
    failingError_ = err;
  }

  // The attempts made since the twin was made or last reset.
  long Attempts() const { return attempts_; }
  // Counts from 0 again and plants nothing.
  void Reset() {
    attempts_ = 0;
    FailAttempt(0, 0);
    OnEveryAttempt(nullptr);
  }

  // The most bytes that one write passes on, so that every longer write
  // comes back short; 0 for no limit.
  void LimitWrites(size_t bytes) { writeLimit_ = bytes; }

  int Open(const std::string& path, Opening how, File* file) override {
    ++opens_[path];
    return Attempt("open", [&] { return wrapped_.Open(path, how, file); });
  }
  // The attempts to open path by its name since the twin was made.
  int OpensOf(const std::string& path) const {
    const auto found = opens_.find(path);
    return found == opens_.end() ? 0 : found->second;
  }
  int OpenAt(const File& folder, const std::string& name, File* file) override {
    return Attempt("openat", [&] { return wrapped_.OpenAt(folder, name, file); });
  }
  int Create(const File& folder, const std::string& name, unsigned permissions,
             File* file) override {
    return Attempt(name.empty() ? "openat O_TMPFILE" : "openat",
                   [&] { return wrapped_.Create(folder, name, permissions, file); });
  }
  int Duplicate(StandardStream stream, File* copy) override {
    return Attempt("fcntl", [&] { return wrapped_.Duplicate(stream, copy); });
  }
  int Redirect(const File& file, StandardStream stream) override {
    return Attempt("dup2", [&] { return wrapped_.Redirect(file, stream); });
  }
  int ReadSome(const File& file, char* data, size_t size, uint64_t offset, size_t* got) override {
    return Attempt("read", [&] { return wrapped_.ReadSome(file, data, size, offset, got); });
  }
  int WriteSome(const File& file, const char* data, size_t size, size_t* written) override {
    const size_t passed = writeLimit_ > 0 ? std::min(size, writeLimit_) : size;
    return Attempt("write", [&] { return wrapped_.WriteSome(file, data, passed, written); });
  }
  int SyncData(const File& file) override {
    return Attempt("fdatasync", [&] { return wrapped_.SyncData(file); });
  }
  int Sync(const File& file) override {
    return Attempt("fsync", [&] { return wrapped_.Sync(file); });
  }
  int Close(File& file) override {
    // The file is closed whatever the close reports, as a real one is.
    const int fault = Fails("close");
    const int err = wrapped_.Close(file);
    return fault != 0 ? fault : err;
  }
  int Status(const File& file, FileInfo* info) override {
    return Attempt("fstat", [&] { return wrapped_.Status(file, info); });
  }
  int StatusOfPath(const std::string& path, bool followLinks, FileInfo* info) override {
    return Attempt(followLinks ? "stat" : "lstat",
                   [&] { return wrapped_.StatusOfPath(path, followLinks, info); });
  }
  int StatusAt(const File& folder, const std::string& name, FileInfo* info) override {
    return Attempt("fstatat", [&] { return wrapped_.StatusAt(folder, name, info); });
  }
  int ReadLink(const std::string& path, std::string* target) override {
    return Attempt("readlink", [&] { return wrapped_.ReadLink(path, target); });
  }
  int CheckAccess(const std::string& path, Access access) override {
    return Attempt("access", [&] { return wrapped_.CheckAccess(path, access); });
  }
  int MayWriteAt(const File& folder, const std::string& name) override {
    return Attempt("faccessat", [&] { return wrapped_.MayWriteAt(folder, name); });
  }
  int List(const File& folder, std::vector<std::string>* names) override {
    return Attempt("openat", [&] { return wrapped_.List(folder, names); });
  }
  int TryLock(const File& file) override {
    return Attempt("flock", [&] { return wrapped_.TryLock(file); });
  }
  int SetPermissions(const File& file, unsigned permissions) override {
    return Attempt("fchmod", [&] { return wrapped_.SetPermissions(file, permissions); });
  }
  int SetOwner(const File& file, long owner, long group) override {
    return Attempt("fchown", [&] { return wrapped_.SetOwner(file, owner, group); });
  }
  int ReadAccessAcl(const std::string& path, char* data, size_t size, size_t* length) override {
    return Attempt("lgetxattr", [&] { return wrapped_.ReadAccessAcl(path, data, size, length); });
  }
  int ReadDefaultAcl(const File& folder, char* data, size_t size, size_t* length) override {
    return Attempt("fgetxattr",
                   [&] { return wrapped_.ReadDefaultAcl(folder, data, size, length); });
  }
  int SetAccessAcl(const File& file, const std::string& acl) override {
    return Attempt(acl.empty() ? "fremovexattr" : "fsetxattr",
                   [&] { return wrapped_.SetAccessAcl(file, acl); });
  }
  int Link(const File& file, const File& folder, const std::string& name) override {
    return Attempt("linkat", [&] { return wrapped_.Link(file, folder, name); });
  }
  int Rename(const File& folder, const std::string& from, const std::string& to) override {
    return Attempt("renameat", [&] { return wrapped_.Rename(folder, from, to); });
  }
  int Remove(const File& folder, const std::string& name) override {
    return Attempt("unlinkat", [&] { return wrapped_.Remove(folder, name); });
  }
  int MakeFolder(const std::string& path, unsigned permissions) override {
    return Attempt("mkdir", [&] { return wrapped_.MakeFolder(path, permissions); });
  }
  int RemoveFolder(const std::string& path) override {
    return Attempt("rmdir", [&] { return wrapped_.RemoveFolder(path); });
  }

 private:
  // Counts an attempt of call and makes it by pass() unless it fails; what it gave.
  template <typename Pass>
  int Attempt(const char* call, Pass&& pass) {
    if (const int err = Fails(call)) return err;
    return pass();
  }
  // Counts an attempt of call: the errno it fails with, or 0 to pass it on.
  int Fails(const char* call) {
    if (++attempts_ == failing_) return failingError_;
    if (!fault_) return 0;
    const Fault fault = fault_;  // a copy, so that the fault may plant another while it runs
    return fault(call);
  }

  System& wrapped_;
  Fault fault_;
  long attempts_ = 0;
  long failing_ = 0;
  int failingError_ = 0;
  size_t writeLimit_ = 0;
  std::map<std::string, int> opens_;
};

}  // namespace tessary::testing
