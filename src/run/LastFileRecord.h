// The records kept in the program folder between starts, each one line: the
// last annotation file name, and the learner folder of the last completed run.
#pragma once

#include <cstddef>
#include <string>

namespace tessary {

inline constexpr const char* kLastFileRecordName = "LastFileOpened.txt";
inline constexpr const char* kLastLearnerFolderRecordName = "LastLearnerFolder.txt";

// The largest record read back: 1 MiB. A learner box that compares runs
// records them all, and even a thousand folders of a thousand bytes each fit
// (300 folders of a hundred bytes take 34 KB); yet the window reads and shows
// a record this long within a second or so at its start, where a file of
// hundreds of megabytes, which no run writes, would hold it up for as long
// as the file took to read.
inline constexpr size_t kLargestRecord = size_t{1} << 20;

// Replaces the record at path (LastFileRecordPath or
// LastLearnerFolderRecordPath) with one line holding text, its bytes as they
// are. A text holding a NUL byte, which no name can hold and the record's
// reader refuses, is refused (NulInName, against text) with the record left
// as it was. Throws FileError.
void WriteLastFileRecord(const std::string& path, const std::string& text);

// The text that the record at path holds: its first line, as
// WriteLastFileRecord wrote it. Throws FileError when there is no record,
// when it is larger than kLargestRecord ("File too large"), and when its
// first line holds a NUL byte (NulInName).
std::string ReadLastFileRecord(const std::string& path);

}  // namespace tessary
