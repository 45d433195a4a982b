// Which grammar entries an annotation file names, found without writing anything.
#pragma once

#include <string>

#include "text/Grammar.h"
#include "text/LineReader.h"

namespace tessary {

// How the annotation file's lines end, for text appended to it.
struct AnnotationEnding {
  LineEnds ends = LineEnds::Lf;
  bool lastLineUnended = false;  // the last line has no terminator
};

// Sets Annotated on every grammar entry that a line of the annotation file at
// path names, by the same rule as WriteInterpretedFile: the first entry of
// each name that a line after the heading names. Throws FileError (an
// annotation file of zero bytes is "Input past end of file").
AnnotationEnding MarkAnnotatedEntries(const std::string& path, GrammarTable& grammar);

}  // namespace tessary
