#include "run/LastFileRecord.h"

#include "io/StagedFile.h"
#include "text/LineReader.h"

namespace tessary {

void WriteLastFileRecord(const std::string& path, const std::string& text) {
  // Staged like the output, so a full disk cannot leave half a name behind.
  StagedFile record(path);
  record.Writer().Write(text);
  record.Writer().EndLine();
  record.Commit();
}

std::string ReadLastFileRecord(const std::string& path) {
  LineReader record(path);
  return std::string(record.ReadLine());
}

}  // namespace tessary
