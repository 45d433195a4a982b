#include "LastAnnotationFile.h"

#include "io/FileError.h"
#include "run/LastFileRecord.h"
#include "text/LineReader.h"

std::optional<std::string> RestoreLastAnnotationFile(const std::string& programFolder) {
  try {
    tessary::LineReader record(programFolder + "/" + tessary::kLastFileRecordName);
    return std::string(record.ReadLine());
  } catch (const tessary::FileError&) {
    return std::nullopt;  // the default name stays; a missing record is the first start
  }
}
