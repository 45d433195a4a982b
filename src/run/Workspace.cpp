#include "run/Workspace.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "io/FileError.h"
#include "io/Paths.h"
#include "io/Platform.h"
#include "io/System.h"
#include "io/TemporaryFile.h"

namespace tessary {
namespace {

// Copies what in holds, read from the file from, to a new file to.
void CopyInto(const File& in, const std::string& from, const std::string& to) {
  TemporaryFile out(to);
  out.CopyFrom(in, from);
  out.Commit();
}

}  // namespace

std::string ProgramFolderFor(const std::string& executableFolder, const std::string& tessaryHome,
                             const std::string& home) {
  std::error_code ec;
  if (!std::filesystem::exists(executableFolder + "/" + kInstalledCopyMark, ec)) {
    return executableFolder;
  }
  if (tessaryHome.empty()) return home + "/Tessary";
  if (tessaryHome.front() == '/') return tessaryHome;
  return WorkingFolder() + "/" + tessaryHome;
}

std::string InstalledExamplePath(const std::string& executableFolder) {
  return executableFolder + "/../../share/tessary/" + kExampleAnnotationName;
}

void PrepareWorkspace(const std::string& folder, const std::string& examplePath) {
  if (IsFolder(folder)) return;
  // Opened first: a missing example leaves no empty workspace behind.
  const File example = CurrentSystem().OpenForReading(examplePath);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw ErrorFromErrno(ec.value(), folder);
  CopyInto(example, examplePath, folder + "/" + kExampleAnnotationName);
}

std::string OpenProgramFolder(const std::string& executableFolder) {
  const char* tessaryHome = std::getenv("TESSARY_HOME");
  const std::string folder =
      ProgramFolderFor(executableFolder, tessaryHome ? tessaryHome : "", HomeFolder());
  if (folder != executableFolder) PrepareWorkspace(folder, InstalledExamplePath(executableFolder));
  return folder;
}

}  // namespace tessary
