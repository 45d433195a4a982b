// The record of the last annotation file name, kept in the program folder between starts.
#pragma once

#include <string>

namespace tessary {

inline constexpr const char* kLastFileRecordName = "LastFileOpened.txt";

// Replaces the record at path (LastFileRecordPath) with one line holding
// annotationFileName. Throws FileError.
void WriteLastFileRecord(const std::string& path, const std::string& annotationFileName);

// The annotation file name that the record at path holds: its first line, as
// WriteLastFileRecord wrote it. Throws FileError, also when there is no
// record.
std::string ReadLastFileRecord(const std::string& path);

}  // namespace tessary
