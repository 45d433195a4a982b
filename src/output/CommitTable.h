// Putting a finished table and its copy in place, for every writer of tables.
#pragma once

#include "io/LineWriter.h"
#include "io/StagedFile.h"
#include "output/TableCopy.h"

namespace tessary {

// After the copy's Complete(): a staged table and its copy take their names
// together (CommitBoth); a table written to a stream instead is closed, then
// its copy takes its name. Exactly one of staged and stream is set; copy may
// be nullptr. Throws FileError.
void CommitTable(StagedFile* staged, LineWriter* stream, TableCopy* copy);

}  // namespace tessary
