// Grammar and trace tables for tests, in one line each.
#pragma once

#include <initializer_list>
#include <string_view>

#include "text/Grammar.h"
#include "text/Trace.h"

namespace tessary::testing {

// One row as GrammarTable::Add takes it, its fields in the order of Add's arguments.
struct GrammarRow {
  std::string_view name;
  float weight;
  std::string_view viols;
};

// Adds the rows in the order the braced list gives them.
inline GrammarTable Grammar(std::initializer_list<GrammarRow> rows) {
  GrammarTable table;
  for (const GrammarRow& row : rows) table.Add(row.name, row.weight, row.viols);
  return table;
}

// Every field is text, handed to TraceTable::Add as the test writes it.
struct TraceRow {
  std::string_view name, plog, chiSquare, p, significance;
};

// Adds the rows in list order, as Grammar does.
inline TraceTable Trace(std::initializer_list<TraceRow> rows) {
  TraceTable table;
  for (const TraceRow& row : rows)
    table.Add(row.name, row.plog, row.chiSquare, row.p, row.significance);
  return table;
}

}  // namespace tessary::testing
