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
// grammar entries that a run would ask about; writes no file. On failure,
// reports it through host and returns nothing.
std::optional<MissingConstraints> FindMissingConstraints(const RunSettings& settings,
                                                         RunHost& host);

}  // namespace tessary
