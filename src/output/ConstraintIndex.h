// Finds, for an annotation key, the first grammar entry of that name and the
// statistics of every trace entry of that name, with each text formatted once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/Grammar.h"
#include "text/Trace.h"

namespace tessary {

class ConstraintIndex {
 public:
  struct Match {
    int32_t grammarPosition = 0;      // 1-based; 0 when no grammar entry has the name
    std::string_view grammarColumns;  // weight TAB viols TAB position; empty when position is 0
    std::string_view traceGroups;     // TAB plog TAB chi TAB p TAB significance, per entry
  };

  // REQUIRES: grammar and trace outlive the index and keep their names unchanged.
  ConstraintIndex(const GrammarTable& grammar, const TraceTable& trace,
                  const std::string& decimalSeparator);

  // The same as scanning the grammar table for its first entry named key and
  // the trace table for all entries named key, in table order.
  Match Find(std::string_view key) const;

 private:
  struct Columns {
    std::string_view name;
    uint64_t hash = 0;
    int32_t grammarPosition = 0;
    std::string grammarColumns;
    std::string traceGroups;
  };

  // The columns of name, added empty if the name is new.
  Columns& Entry(std::string_view name);
  // The slot that holds name, or the empty slot where it would go.
  size_t Slot(std::string_view name, uint64_t hash) const;

  // Open addressing with linear probing: slots_ holds 1 + an index into
  // columns_, or 0 when empty, and is never more than half full.
  std::vector<Columns> columns_;
  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
};

}  // namespace tessary
