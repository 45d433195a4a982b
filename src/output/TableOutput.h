// The interpreted file's output: its lines go to the file and, when there is
// one, to a copy that takes each whole line with its kind.
#pragma once

#include <string>
#include <string_view>

#include "io/LineWriter.h"
#include "output/TableCopy.h"

namespace tessary {

class TableOutput {
 public:
  // Writes to out and, unless copy is null, gives each line to copy.
  TableOutput(LineWriter& out, TableCopy* copy) : out_(&out), copy_(copy) {}
  // Gives each line to copy alone.
  explicit TableOutput(TableCopy& copy) : out_(nullptr), copy_(&copy) {}

  // Appends bytes to the current line.
  void Write(std::string_view piece) {
    if (out_ != nullptr) out_->Write(piece);
    if (copy_ != nullptr) line_ += piece;
  }
  void Write(char c) {
    if (out_ != nullptr) out_->Write(c);
    if (copy_ != nullptr) line_ += c;
  }
  // Appends count copies of c.
  void WriteRepeated(char c, size_t count) {
    if (out_ != nullptr) out_->WriteRepeated(c, count);
    if (copy_ != nullptr) line_.append(count, c);
  }
  // The writer to reserve whole lines in (LineWriter::Reserve), for a caller
  // that assembles each line in place, its CR LF included, and so ends it.
  // Null when every line must go piece by piece instead, as a copy takes
  // each line. A line larger than the buffer goes piece by piece too.
  LineWriter* LineWriterForInPlaceLines() { return copy_ == nullptr ? out_ : nullptr; }

  // Ends the current line, a line of kind.
  void EndRow(RowKind kind) {
    if (out_ != nullptr) out_->EndLine();
    if (copy_ == nullptr) return;
    copy_->AddRow(kind, line_);
    line_.clear();
  }

 private:
  LineWriter* out_;  // null when only the copy takes the lines
  TableCopy* copy_;
  std::string line_;  // the current line, kept only for a copy
};

}  // namespace tessary
