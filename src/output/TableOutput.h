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
  TableOutput(LineWriter& out, TableCopy* copy) : out_(out), copy_(copy) {}

  // Appends bytes to the current line.
  void Write(std::string_view piece) {
    out_.Write(piece);
    if (copy_ != nullptr) line_ += piece;
  }
  void Write(char c) {
    out_.Write(c);
    if (copy_ != nullptr) line_ += c;
  }
  // Appends count copies of c.
  void WriteRepeated(char c, size_t count) {
    out_.WriteRepeated(c, count);
    if (copy_ != nullptr) line_.append(count, c);
  }
  // Room for a whole line of size bytes, its CR LF included, straight in the
  // output's buffer, for a caller that assembles the line in place and so
  // ends it; LineWriter::kSlack bytes after it may be written over too. Null
  // when the line must go piece by piece instead: a copy takes each line, or
  // the line is larger than the buffer. Throws FileError.
  char* ReserveLine(size_t size) { return copy_ == nullptr ? out_.Reserve(size) : nullptr; }

  // Ends the current line, a line of kind.
  void EndRow(RowKind kind) {
    out_.EndLine();
    if (copy_ == nullptr) return;
    copy_->AddRow(kind, line_);
    line_.clear();
  }

 private:
  LineWriter& out_;
  TableCopy* copy_;
  std::string line_;  // the current line, kept only for a copy
};

}  // namespace tessary
