// A small file system of its own at a folder, for a disk that really fills:
// a tmpfs of a chosen size, mounted where the system lets this process mount
// one (as root) and taken away again.
#pragma once

#include <sys/mount.h>

#include <string>

namespace tessary::testing {

class SmallTmpfs {
 public:
  // Mounts a tmpfs of size ("1m", "64k") at folder, which must exist.
  SmallTmpfs(const std::string& folder, const std::string& size) : folder_(folder) {
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallTmpfs() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  // False where the system refused (only root may mount).
  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace tessary::testing
