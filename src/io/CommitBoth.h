// Two staged files that are replaced together: afterwards both targets give
// the new files, or both the earlier ones, whatever fails in between. Two
// renames are still two: a kill -9 between them leaves the first new and the
// second earlier, and a power cut before the folders are on disk either.
#pragma once

#include "io/StagedFile.h"

namespace tessary {

// Commits first, then second. Until second has its name, first's earlier
// file (or that there was none) is kept, and a signal waits; when second
// cannot take its name, first's target gets its earlier file back, and the
// failure is second's, with both targets as they were. Where even that
// fails, the message says which of the two is new. A failure to put a
// folder's new entry on disk comes last, with both new. Throws FileError.
void CommitBoth(StagedFile& first, StagedFile& second);

}  // namespace tessary
