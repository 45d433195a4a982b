/*
 * Puts a finished table in place: a streamed table is closed before its copy is committed, and a
 * staged one commits together with any copy.
 */
#include "output/CommitTable.h"

#include "io/CommitBoth.h"

namespace tessary {

void CommitTable(StagedFile* staged, LineWriter* stream, TableCopy* copy) {
  if (staged == nullptr) {
    // Closing first means a failing close throws before the copy takes its name.
    stream->Close();
    if (copy != nullptr) copy->Staged().Commit();
  } else if (copy != nullptr) {
    CommitBoth(*staged, copy->Staged());
  } else {
    staged->Commit();
  }
}

}  // namespace tessary
