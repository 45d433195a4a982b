// Grammar entries for tests, in one line each.
#pragma once

#include "text/Grammar.h"

namespace tessary::testing {

inline GrammarEntry G(const char* name, float weight, const char* viols) {
  GrammarEntry entry;
  entry.Name = name;
  entry.Weight = weight;
  entry.Viols = viols;
  return entry;
}

}  // namespace tessary::testing
