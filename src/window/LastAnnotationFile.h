// Reading back the annotation file name that the last run recorded.
#pragma once

#include <optional>
#include <string>

// The first line of programFolder's last-file record, or nothing when the
// record is missing, empty or unreadable.
std::optional<std::string> RestoreLastAnnotationFile(const std::string& programFolder);
