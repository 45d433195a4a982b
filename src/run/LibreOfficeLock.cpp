#include "run/LibreOfficeLock.h"

#include "io/Paths.h"
#include "io/System.h"

namespace tessary {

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

void WarnOfOutputsOpenInLibreOffice(const RunSettings& settings, const RunPaths& paths,
                                    RunHost& host) {
  if (!settings.Table.IsStandardOutput() && LibreOfficeHasOpen(paths.Output)) {
    host.Warn(OutputOpenInLibreOffice(paths.Output));
  }
  if (!paths.Workbook.empty() && LibreOfficeHasOpen(paths.Workbook)) {
    host.Warn(OutputOpenInLibreOffice(paths.Workbook));
  }
}

void WarnOfAnnotationOpenInLibreOffice(const RunPaths& paths, RunHost& host) {
  if (LibreOfficeHasOpen(paths.Annotation))
    host.Warn(AnnotationOpenInLibreOffice(paths.Annotation));
}

}  // namespace tessary
