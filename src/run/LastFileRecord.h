// The record of the last annotation file name, kept in the program folder between starts.
#pragma once

#include <string>

namespace tessary {

inline constexpr const char* kLastFileRecordName = "LastFileOpened.txt";

// Replaces programFolder + "/LastFileOpened.txt" with one line holding
// annotationFileName. Throws FileError.
void WriteLastFileRecord(const std::string& programFolder, const std::string& annotationFileName);

}  // namespace tessary
