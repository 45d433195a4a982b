// Which entries an annotation line names: the line's key, and the index that
// finds, for a key, the first grammar entry of that name and the statistics
// of every trace entry of that name, with each text formatted once. The
// interpreted file and the coverage check both match through these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/Arena.h"
#include "text/Grammar.h"
#include "text/Trace.h"

namespace tessary {

// The key by which an annotation line names its grammar and trace entries:
// the text before the line's first TAB, without leading and trailing SPACEs.
// firstTab is the offset of that TAB in line, npos when the line has none.
std::string_view AnnotationKey(std::string_view line, size_t firstTab);

class ConstraintIndex {
 public:
  struct Match {
    int32_t grammarPosition = 0;      // 1-based; 0 when no grammar entry has the name
    std::string_view grammarColumns;  // weight TAB viols TAB position; empty when position is 0
    std::string_view traceGroups;     // TAB plog TAB chi TAB p TAB significance, per entry
  };

  // The index keeps copies of what it needs; the tables may change or go afterwards.
  ConstraintIndex(const GrammarTable& grammar, const TraceTable& trace,
                  const std::string& decimalSeparator);

  // The same as scanning the grammar table for its first entry named key and
  // the trace table for all entries named key, in table order. The grammar
  // columns and the trace groups stand back to back in memory.
  Match Find(std::string_view key) const;

 private:
  // Each name has one record, in one piece: this header, then the name, the
  // grammar columns and the trace groups.
  struct Record {
    uint32_t nameLength;
    int32_t grammarPosition;
    uint32_t grammarLength;
    uint32_t traceLength;
  };
  // A slot holds the high half of its name's hash, so that most probes that
  // miss never touch a record, and 1 + the name's number, or 0 when empty.
  struct Slot {
    uint32_t tag;
    uint32_t name;
  };

  // The number of name, added if new; names_ holds the text of each.
  uint32_t Add(std::string_view name, uint64_t hash, std::vector<std::string_view>* names);
  // Doubles the table, keeping it at most half full.
  void Grow(const std::vector<std::string_view>& names);

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  std::vector<const Record*> records_;  // by name number
  Arena arena_{alignof(Record)};        // holds the records
};

}  // namespace tessary
