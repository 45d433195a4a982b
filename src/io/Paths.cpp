#include "io/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace tessary {

PathParts SplitPath(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

bool FolderOfPathExists(const std::string& path) { return IsFolder(SplitPath(path).folder); }

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool NameSameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  const bool hasFirst = stat(a.c_str(), &first) == 0;
  const bool hasSecond = stat(b.c_str(), &second) == 0;
  if (hasFirst && hasSecond) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (hasFirst || hasSecond) return false;  // a name that exists and one that does not differ
  const PathParts partsA = SplitPath(a);
  const PathParts partsB = SplitPath(b);
  return partsA.name == partsB.name && stat(partsA.folder.c_str(), &first) == 0 &&
         stat(partsB.folder.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool StandardOutputIs(const std::string& path) {
  struct stat out, file;
  return fstat(STDOUT_FILENO, &out) == 0 && stat(path.c_str(), &file) == 0 &&
         out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

}  // namespace tessary
