// What the interpreted file's writer lets its tests choose: the way it
// writes the annotation rows, and a moment between its two passes over the
// annotation file. Callers other than tests use WriteInterpretedFile.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "output/InterpretedFile.h"

namespace tessary {

// The names of the ways of writing the annotation rows that this processor
// can run, which all give the same bytes: the plain one first, the fastest
// last. They differ in how a key's hash is computed and how a row's pieces
// are moved.
std::vector<std::string> AnnotationRowWays();

struct WriterChoices {
  // The way of writing the annotation rows, a number into
  // AnnotationRowWays(); the fastest when negative.
  int RowWay = -1;
  // Called between the two passes over the annotation file, when set.
  std::function<void()> BetweenPasses;
};

// WriteInterpretedFile, as choices say.
void WriteInterpretedFileAs(const WriterChoices& choices, const InterpretedFileJob& job,
                            GrammarTable& grammar, const TraceTable& trace,
                            const std::string& wholeGrammarPlog);

}  // namespace tessary
