/*
 * Picks where a table's lines go (a staged file at path, a duplicate of standard output, or the
 * copy alone) and builds the TableOutput over that choice; Commit completes the copy first, then
 * names whichever files exist.
 */
#include "output/TableDestination.h"

#include "io/CommitBoth.h"
#include "io/FileError.h"
#include "io/System.h"

namespace tessary {
namespace {

// The output of destination's lines, once its file or stream is open.
TableOutput OutputTo(StagedFile* staged, LineWriter* stream, TableCopy* copy) {
  if (staged != nullptr) return TableOutput(staged->Writer(), copy);
  if (stream != nullptr) return TableOutput(*stream, copy);
  // Reached only with copyOnly and without standard output, where copy must be set.
  return TableOutput(*copy);
}

std::unique_ptr<StagedFile> StagedUnless(bool elsewhere, const std::string& path) {
  return elsewhere ? nullptr : std::make_unique<StagedFile>(path);
}

// A descriptor of standard output of its own, for toStandardOutput; else none.
File StandardOutputFor(bool toStandardOutput, const std::string& path) {
  File file;
  if (!toStandardOutput) return file;
  if (const int err = CurrentSystem().Duplicate(StandardStream::Output, &file)) {
    throw ErrorFromErrno(err, path);
  }
  return file;
}

}  // namespace

// Members start in declaration order: stream_ wraps standardOutput_, and out_ refers into staged_
// or stream_, all declared before it.
TableDestination::TableDestination(const std::string& path, bool toStandardOutput, bool copyOnly,
                                   TableCopy* copy)
    : copy_(copy),
      copyOnly_(copyOnly),
      staged_(StagedUnless(toStandardOutput || copyOnly, path)),
      standardOutput_(StandardOutputFor(toStandardOutput, path)),
      stream_(toStandardOutput ? std::make_unique<LineWriter>(standardOutput_, path) : nullptr),
      out_(OutputTo(staged_.get(), stream_.get(), copy)) {}

void TableDestination::Commit() {
  if (copy_ != nullptr) copy_->Complete();
  if (copyOnly_) return;
  // With copyOnly returned above, no staged file here means the table went to standard output.
  if (staged_ == nullptr) {
    stream_->Close();
    if (copy_ != nullptr) copy_->Staged().Commit();
  } else if (copy_ != nullptr) {
    CommitBoth(*staged_, copy_->Staged());
  } else {
    staged_->Commit();
  }
}

}  // namespace tessary
