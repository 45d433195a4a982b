#include "run/LastFileRecord.h"

#include "io/FileError.h"
#include "io/StagedFile.h"
#include "text/LineReader.h"

namespace tessary {
namespace {

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace

void WriteLastFileRecord(const std::string& path, const std::string& text) {
  if (HoldsNul(text)) throw NulInName(text);
  // Staged like the output, so a full disk cannot leave half a name behind.
  StagedFile record(path);
  record.Writer().Write(text);
  record.Writer().EndLine();
  record.Commit();
}

std::string ReadLastFileRecord(const std::string& path) {
  LineReader record(path, kLargestRecord);
  const std::string_view line = record.ReadLine();
  if (HoldsNul(line)) throw NulInName(path, record.LineNumber());
  return std::string(line);
}

}  // namespace tessary
