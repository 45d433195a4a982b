#include "run/LastFileRecord.h"

#include "text/LineWriter.h"
#include "text/Platform.h"

namespace tessary {

void WriteLastFileRecord(const std::string& programFolder, const std::string& annotationFileName) {
  const std::string path = programFolder + "/" + kLastFileRecordName;
  LineWriter record(CreateForWriting(path, path), path);
  record.Write(annotationFileName);
  record.EndLine();
  record.Close();
}

}  // namespace tessary
