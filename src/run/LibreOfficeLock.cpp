#include "run/LibreOfficeLock.h"

#include <vector>

#include "io/FileError.h"
#include "io/Paths.h"
#include "io/ProcessesHolding.h"
#include "io/System.h"

namespace tessary {
namespace {

// The name LibreOffice's process goes by, whichever program started it.
constexpr const char* kLibreOfficeProcess = "soffice.bin";

// The files of paths that the run replaces (the table, unless it goes to
// standard output, and the workbook) that have LibreOffice's lock file
// beside them. Only these are looked for among the files LibreOffice holds:
// finding those reads every process's entries in /proc, which would make
// each run's system calls some hundreds more.
std::vector<std::string> LockedOutputsOf(const RunSettings& settings, const RunPaths& paths) {
  std::vector<std::string> outputs;
  if (!settings.Table.IsStandardOutput() && LibreOfficeHasOpen(paths.Output)) {
    outputs.push_back(paths.Output);
  }
  if (!paths.Workbook.empty() && LibreOfficeHasOpen(paths.Workbook)) {
    outputs.push_back(paths.Workbook);
  }
  return outputs;
}

void RefuseHeld(const std::vector<std::string>& outputs) {
  const std::vector<Holding> holding = HeldByProcessesNamed(kLibreOfficeProcess, outputs);
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (holding[i] == Holding::Held) throw FileError(ErrorKind::OpenInLibreOffice, outputs[i]);
  }
}

}  // namespace

std::string LibreOfficeLockPath(const std::string& path) {
  const PathParts parts = SplitPath(path);
  return JoinPath(parts.folder, ".~lock." + parts.name + "#");
}

bool LibreOfficeHasOpen(const std::string& path) {
  FileInfo lock;
  return CurrentSystem().StatusOfPath(LibreOfficeLockPath(path), false, &lock) == 0 &&
         lock.kind == FileKind::Regular;
}

std::string AnnotationOpenInLibreOffice(const std::string& path) {
  return "LibreOffice has " + path +
         " open: it goes on showing the file without the rows added to it now, and saving it "
         "there would remove them. Close it there without saving and open it again.";
}

std::string OutputOpenInLibreOffice(const std::string& path) {
  return "LibreOffice has " + path +
         " open: it goes on showing the file as it was before this run, and saving it there "
         "would put that back. Close it there without saving and open it again.";
}

void RefuseOutputsHeldByLibreOffice(const RunSettings& settings, const RunPaths& paths) {
  RefuseHeld(LockedOutputsOf(settings, paths));
}

void GuardOutputsFromLibreOffice(const RunSettings& settings, const RunPaths& paths,
                                 RunHost& host) {
  const std::vector<std::string> locked = LockedOutputsOf(settings, paths);
  RefuseHeld(locked);
  for (const std::string& output : locked) host.Warn(OutputOpenInLibreOffice(output));
}

void WarnOfAnnotationOpenInLibreOffice(const RunPaths& paths, RunHost& host) {
  if (LibreOfficeHasOpen(paths.Annotation))
    host.Warn(AnnotationOpenInLibreOffice(paths.Annotation));
}

}  // namespace tessary
