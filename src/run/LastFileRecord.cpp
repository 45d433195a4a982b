#include "run/LastFileRecord.h"

#include "io/Paths.h"
#include "io/TemporaryFile.h"
#include "text/LineReader.h"

namespace tessary {

std::string LastFileRecordPath(const std::string& programFolder) {
  return JoinPath(programFolder, kLastFileRecordName);
}

void WriteLastFileRecord(const std::string& programFolder, const std::string& annotationFileName) {
  // Staged like the output, so a full disk cannot leave half a name behind.
  TemporaryFile record(LastFileRecordPath(programFolder));
  record.Writer().Write(annotationFileName);
  record.Writer().EndLine();
  record.Commit();
}

std::string ReadLastFileRecord(const std::string& programFolder) {
  LineReader record(LastFileRecordPath(programFolder));
  return std::string(record.ReadLine());
}

}  // namespace tessary
