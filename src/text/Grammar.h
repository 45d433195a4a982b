// The learner's grammar file: the constraints it selected, with weight and violations.
#pragma once

#include <string>
#include <vector>

namespace tessary {

struct GrammarEntry {
  std::string Name;        // second field, trimmed of spaces
  float Weight = 0;        // third field, read with LeadingNumber and rounded to single precision
  std::string Viols;       // fourth field, exactly as found
  bool Annotated = false;  // set when an annotation line names this entry
};

// In file order; position 1 is the first line after the heading.
using GrammarTable = std::vector<GrammarEntry>;

// Reads the grammar file at path. Its first line is a heading and must exist;
// every later line, blank ones included, gives one entry.
// Throws FileError; a weight beyond single precision is an "Overflow".
GrammarTable ReadGrammar(const std::string& path);

}  // namespace tessary
