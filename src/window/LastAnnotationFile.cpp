#include "LastAnnotationFile.h"

#include "io/FileError.h"
#include "run/LastFileRecord.h"
#include "run/RunPaths.h"

std::optional<std::string> RestoreLastAnnotationFile(const std::string& programFolder) {
  try {
    return tessary::ReadLastFileRecord(tessary::LastFileRecordPath(programFolder));
  } catch (const tessary::FileError&) {
    return std::nullopt;  // the default name stays; a missing record is the first start
  }
}
