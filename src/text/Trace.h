// The learner's trace file: statistics per constraint and the Plog of the whole grammar.
#pragma once

#include <string>
#include <vector>

namespace tessary {

// One "- " line of the trace file; every field exactly as found.
struct TraceEntry {
  std::string Name;
  std::string Plog;
  std::string ChiSquare;
  std::string P;
  std::string Significance;
};

using TraceTable = std::vector<TraceEntry>;

struct TraceResult {
  TraceTable Table;
  // Field 2 of the last line that begins with "all"; empty when there is none.
  std::string WholeGrammarPlog;
};

// Reads the trace file at path. Throws FileError.
TraceResult ReadTrace(const std::string& path);

}  // namespace tessary
