#include "run/Workspace.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "io/FileError.h"
#include "io/Paths.h"
#include "io/Platform.h"
#include "io/StagedFile.h"
#include "io/System.h"

namespace tessary {
namespace {

// Copies what in holds, read from the file from, to a new file to.
void CopyInto(const File& in, const std::string& from, const std::string& to) {
  StagedFile out(to);
  out.CopyFrom(in, from);
  out.Commit();
}

}  // namespace

std::string ProgramFolderFor(const std::string& executableFolder, const std::string& tessaryHome,
                             const std::string& home) {
  FileInfo mark;
  if (CurrentSystem().StatusOfPath(JoinPath(executableFolder, kInstalledCopyMark), true, &mark) !=
      0) {
    return executableFolder;
  }
  if (tessaryHome.empty()) return JoinPath(home, "Tessary");
  if (tessaryHome.front() == '/') return tessaryHome;
  return JoinPath(WorkingFolder(), tessaryHome);
}

std::string InstalledExamplePath(const std::string& executableFolder) {
  return JoinPath(JoinPath(executableFolder, "../../share/tessary"), kExampleAnnotationName);
}

void PrepareWorkspace(const std::string& folder, const std::string& examplePath) {
  if (IsFolder(folder)) return;
  // Opened first: a missing example leaves no empty workspace behind.
  const File example = CurrentSystem().OpenForReading(examplePath);
  // A workspace without its example would stay so: an existing folder is
  // never touched again. So what was made goes again when the copy fails.
  const std::vector<std::string> made = MakeFolders(folder);
  try {
    CopyInto(example, examplePath, JoinPath(folder, kExampleAnnotationName));
  } catch (...) {
    RemoveFolders(made);
    throw;
  }
}

std::string OpenProgramFolder(const std::string& executableFolder) {
  const char* tessaryHome = std::getenv("TESSARY_HOME");
  const std::string folder =
      ProgramFolderFor(executableFolder, tessaryHome ? tessaryHome : "", HomeFolder());
  if (folder != executableFolder) PrepareWorkspace(folder, InstalledExamplePath(executableFolder));
  return folder;
}

}  // namespace tessary
