#include "LastAnnotationFile.h"

#include "io/FileError.h"
#include "run/LastFileRecord.h"

std::optional<std::string> RestoreLastAnnotationFile(const std::string& programFolder) {
  try {
    return tessary::ReadLastFileRecord(programFolder);
  } catch (const tessary::FileError&) {
    return std::nullopt;  // the default name stays; a missing record is the first start
  }
}
