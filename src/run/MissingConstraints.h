// The selected constraints that an annotation file does not name, for a
// script that adds them to the file as rows to fill in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/RunHost.h"
#include "run/RunSettings.h"

namespace tessary {

struct MissingConstraints {
  std::vector<std::string> Names;  // in grammar order
  std::string LineEnd;             // "\r\n" when the annotation file holds a CR, else "\n"
  bool LastLineUnended = false;    // the annotation file's last line has no terminator
};

// Reads the learner's grammar file and the annotation file and finds the
// grammar entries that a run would ask about; writes no file. Throws FileError.
MissingConstraints ListMissingConstraints(const RunSettings& settings);

// ListMissingConstraints, with a failure reported through host instead; then
// it returns nothing.
std::optional<MissingConstraints> FindMissingConstraints(const RunSettings& settings,
                                                         RunHost& host);

// The rows that, appended to the annotation file, name each missing
// constraint: the name and a TAB, ending as the file's lines end, after a
// line end of its own when the file's last line has none. Empty when nothing
// is missing.
std::string MissingRows(const MissingConstraints& missing);

// Appends MissingRows to the settings' annotation file by replacing it with a
// complete new file (its permissions kept; one the user may not write is
// refused). Throws FileError.
void AddMissingConstraints(const RunSettings& settings);

}  // namespace tessary
