#include "io/Paths.h"

#include <cerrno>

#include "io/FileError.h"
#include "io/System.h"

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

namespace {

bool IsOfKind(const std::string& path, FileKind kind) {
  FileInfo info;
  return CurrentSystem().StatusOfPath(path, true, &info) == 0 && info.kind == kind;
}

}  // namespace

bool IsFolder(const std::string& path) { return IsOfKind(path, FileKind::Folder); }

bool IsFile(const std::string& path) { return IsOfKind(path, FileKind::Regular); }

std::vector<std::string> MakeFolders(const std::string& folder) {
  System& system = CurrentSystem();
  std::vector<std::string> made;
  // Each folder on the way, shortest first: "a", "a/b", "a/b/c" (a leading
  // "/" is kept, repeated ones are left to the system).
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string step = folder.substr(0, end);
    if (!step.empty() && step.back() != '/' && !IsFolder(step)) {
      const int err = system.MakeFolder(step, 0777);
      if (err == 0) {
        made.push_back(step);
      } else if (err != EEXIST || !IsFolder(step)) {
        // Made meanwhile by another, a folder there is all that was asked; a
        // file there is in the way of every folder below it.
        const FileError failure = ErrorFromErrno(err == EEXIST ? ENOTDIR : err, folder);
        RemoveFolders(made);
        throw failure;
      }
    }
    if (end == std::string::npos) return made;
  }
}

void RemoveFolders(const std::vector<std::string>& made) {
  System& system = CurrentSystem();
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
    if (system.RemoveFolder(*folder) != 0) return;  // and so are those around it
  }
}

bool NameSameFile(const std::string& a, const std::string& b) {
  System& system = CurrentSystem();
  FileInfo first, second;
  const bool hasFirst = system.StatusOfPath(a, true, &first) == 0;
  const bool hasSecond = system.StatusOfPath(b, true, &second) == 0;
  if (hasFirst && hasSecond) return first.SameFileAs(second);
  if (hasFirst || hasSecond) return false;  // a name that exists and one that does not differ
  const PathParts partsA = SplitPath(a);
  const PathParts partsB = SplitPath(b);
  return partsA.name == partsB.name && system.StatusOfPath(partsA.folder, true, &first) == 0 &&
         system.StatusOfPath(partsB.folder, true, &second) == 0 && first.SameFileAs(second);
}

bool StandardOutputIs(const std::string& path) {
  System& system = CurrentSystem();
  File out = system.Adopt(StandardStream::Output);
  FileInfo stream, file;
  const bool same = system.Status(out, &stream) == 0 &&
                    system.StatusOfPath(path, true, &file) == 0 && stream.SameFileAs(file);
  out.Release();  // only looked at: standard output stays open
  return same;
}

}  // namespace tessary
