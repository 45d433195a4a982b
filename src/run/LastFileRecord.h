// The records kept in the program folder between starts, each one line: the
// last annotation file name, and the learner folder of the last completed run.
#pragma once

#include <string>

namespace tessary {

inline constexpr const char* kLastFileRecordName = "LastFileOpened.txt";
inline constexpr const char* kLastLearnerFolderRecordName = "LastLearnerFolder.txt";

// Replaces the record at path (LastFileRecordPath or
// LastLearnerFolderRecordPath) with one line holding text, its bytes as they
// are. Throws FileError.
void WriteLastFileRecord(const std::string& path, const std::string& text);

// The text that the record at path holds: its first line, as
// WriteLastFileRecord wrote it. Throws FileError, also when there is no
// record.
std::string ReadLastFileRecord(const std::string& path);

}  // namespace tessary
