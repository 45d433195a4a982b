// Reading back what the last runs recorded in the program folder: the
// annotation file name, and the learner folder of the last completed run.
#pragma once

#include <optional>
#include <string>

// The first line of programFolder's last-file record, or nothing when the
// record is missing, empty, unreadable or larger than kLargestRecord, or
// that line holds a NUL byte.
std::optional<std::string> RestoreLastAnnotationFile(const std::string& programFolder);

// The first line of programFolder's learner folder record, or nothing when
// the record is missing, empty, unreadable or larger than kLargestRecord,
// or that line holds a NUL byte.
std::optional<std::string> RestoreLastLearnerFolder(const std::string& programFolder);
