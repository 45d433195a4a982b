// A small NTFS of its own at a folder, through ntfs-3g: a file system that
// makes no unnamed files, for a disk that really fills there. Mounted in a
// mount namespace of the test process's own (as root), so that nothing
// outside the process sees it, and taken away again.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace tessary::testing {

class SmallNtfs {
 public:
  // Mounts an NTFS of size bytes at folder, which must exist.
  SmallNtfs(const std::string& folder, uintmax_t size) : folder_(folder) {
    static const bool own = unshare(CLONE_NEWNS) == 0 &&
                            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!own) {
      problem_ = "no mount namespace of its own here (needs root)";
      return;
    }
    const std::string image = images_ / "disk.img";
    std::filesystem::resize_file(TouchedFile(image), size);
    if (std::system(("mkntfs -F -f -q '" + image + "' >/dev/null 2>&1").c_str()) != 0) {
      problem_ = "mkntfs (ntfs-3g) cannot make an NTFS here";
      return;
    }
    if (std::system(("ntfs-3g '" + image + "' '" + folder + "' 2>/dev/null").c_str()) != 0) {
      problem_ = "ntfs-3g cannot mount here (no FUSE?)";
      return;
    }
    mounted_ = true;
  }
  // Unmounting ends ntfs-3g; a busy mount goes once nothing uses it.
  ~SmallNtfs() {
    if (mounted_ && umount2(folder_.c_str(), 0) != 0) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallNtfs(const SmallNtfs&) = delete;
  SmallNtfs& operator=(const SmallNtfs&) = delete;

  bool Mounted() const { return mounted_; }
  // Why it is not mounted.
  const std::string& Problem() const { return problem_; }

 private:
  static const std::string& TouchedFile(const std::string& path) {
    TempFolder::WriteFile(path, "");
    return path;
  }

  std::string folder_;
  TempFolder images_;
  bool mounted_ = false;
  std::string problem_;
};

}  // namespace tessary::testing
