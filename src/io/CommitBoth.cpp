/*
 * Finishes both staged files, then lets both take their names while interrupts are held. When the
 * second fails, the first is put back, or the error reports that only the first was replaced.
 */
#include "io/CommitBoth.h"

#include "io/FileError.h"
#include "io/InterruptCleanup.h"

namespace tessary {

void CommitBoth(StagedFile& first, StagedFile& second) {
  first.Finish();
  second.Finish();
  first.KeepEarlier();
  {
    const InterruptsHeld held;
    first.TakeName();
    try {
      second.TakeName();
    } catch (const FileError& failure) {
      if (first.PutEarlierBack()) throw;
      throw OnlyFirstReplaced(failure, first.target_);
    }
  }
  first.DropEarlier();
  first.SyncFolder();
  second.SyncFolder();
}

}  // namespace tessary
