#include "run/LastFileRecord.h"

#include "io/StagedFile.h"

namespace tessary {

void WriteLastFileRecord(const std::string& programFolder, const std::string& annotationFileName) {
  // Staged like the output, so a full disk cannot leave half a name behind.
  StagedFile record(programFolder + "/" + kLastFileRecordName);
  record.Writer().Write(annotationFileName);
  record.Writer().EndLine();
  record.Commit();
}

}  // namespace tessary
