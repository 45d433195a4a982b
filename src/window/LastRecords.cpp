/*
 * Reads back the two records in the program folder through one helper, which turns any FileError
 * into nothing so that the box keeps its default text.
 */
#include "LastRecords.h"

#include "io/FileError.h"
#include "run/LastFileRecord.h"
#include "run/RunPaths.h"

namespace {

std::optional<std::string> Restore(const std::string& record) {
  try {
    return tessary::ReadLastFileRecord(record);
  } catch (const tessary::FileError&) {
    return std::nullopt;  // the default stays; a missing record is the first start
  }
}

}  // namespace

std::optional<std::string> RestoreLastAnnotationFile(const std::string& programFolder) {
  return Restore(tessary::LastFileRecordPath(programFolder));
}

// Same helper, on the learner folder record's own path.
std::optional<std::string> RestoreLastLearnerFolder(const std::string& programFolder) {
  return Restore(tessary::LastLearnerFolderRecordPath(programFolder));
}
