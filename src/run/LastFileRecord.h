// The record of the last annotation file name, kept in the program folder between starts.
#pragma once

#include <string>

namespace tessary {

inline constexpr const char* kLastFileRecordName = "LastFileOpened.txt";

// programFolder + "/LastFileOpened.txt", where the record is kept.
std::string LastFileRecordPath(const std::string& programFolder);

// Replaces the record in programFolder with one line holding
// annotationFileName. Throws FileError.
void WriteLastFileRecord(const std::string& programFolder, const std::string& annotationFileName);

// The annotation file name that the record in programFolder holds: its first
// line, as WriteLastFileRecord wrote it. Throws FileError, also when there is
// no record.
std::string ReadLastFileRecord(const std::string& programFolder);

}  // namespace tessary
