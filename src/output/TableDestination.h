// Where a writer of tables sends its lines, for every writer of tables: a
// staged file that takes its name only when complete, standard output as
// the lines are made, or only the table's copy; and putting the finished
// table and its copy in place.
#pragma once

#include <memory>
#include <string>

#include "io/File.h"
#include "io/LineWriter.h"
#include "io/StagedFile.h"
#include "output/TableCopy.h"
#include "output/TableOutput.h"

namespace tessary {

class TableDestination {
 public:
  // Stages the table at path, or opens standard output (toStandardOutput),
  // or with copyOnly prepares to give the lines to copy alone; path names
  // the output in failures either way. Unless copy is null, every line goes
  // to it too. REQUIRES: copy is set for copyOnly. Throws FileError.
  TableDestination(const std::string& path, bool toStandardOutput, bool copyOnly, TableCopy* copy);

  // What the table's lines are written to.
  TableOutput& Output() { return out_; }

  // After the last line: completes the copy, then a staged table and its
  // copy take their names together (CommitBoth); a table written to
  // standard output is closed, then its copy takes its name. A copy alone
  // is left to its owner to name, with whatever else it holds. Throws
  // FileError.
  void Commit();

 private:
  TableCopy* copy_;
  bool copyOnly_;
  std::unique_ptr<StagedFile> staged_;
  File standardOutput_;
  std::unique_ptr<LineWriter> stream_;
  TableOutput out_;
};

}  // namespace tessary
