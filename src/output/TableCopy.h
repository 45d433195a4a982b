// A second file made from the interpreted file's lines as they are written,
// and staged with it: both are complete before either takes its name.
#pragma once

#include <string_view>

#include "io/StagedFile.h"

namespace tessary {

// The kinds of line in the interpreted file, in the order they come.
enum class RowKind { Heading, Annotation, Parameter, Closing };

class TableCopy {
 public:
  virtual ~TableCopy() = default;

  // Takes the next line of the interpreted file, without its line end.
  // Throws FileError.
  virtual void AddRow(RowKind kind, std::string_view line) = 0;

  // After the last line: writes out the rest and puts it on disk, still
  // without its name. Throws FileError.
  virtual void Complete() = 0;

  // The complete file, still without its name, which takes it together
  // with the interpreted file's.
  virtual StagedFile& Staged() = 0;
};

}  // namespace tessary
