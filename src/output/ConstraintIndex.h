// Finds, for an annotation key, the first grammar entry of that name and the
// statistics of every trace entry of that name, with each text formatted once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/Grammar.h"
#include "text/Trace.h"

namespace tessary {

class ConstraintIndex {
 public:
  struct Match {
    int32_t grammarPosition = 0;        // 1-based; 0 when no grammar entry has the name
    const std::string* grammarColumns;  // weight TAB viols TAB position, or nullptr
    const std::string* traceGroups;     // TAB plog TAB chi TAB p TAB significance, per entry
  };

  // REQUIRES: grammar and trace outlive the index and keep their names unchanged.
  ConstraintIndex(const GrammarTable& grammar, const TraceTable& trace,
                  const std::string& decimalSeparator);

  // The same as scanning the grammar table for its first entry named key and
  // the trace table for all entries named key, in table order.
  Match Find(std::string_view key) const;

 private:
  // Eight bytes a step: names are short and every annotation line looks one up.
  struct NameHash {
    size_t operator()(std::string_view name) const noexcept;
  };
  struct Columns {
    int32_t grammarPosition = 0;
    std::string grammarColumns;
    std::string traceGroups;
  };
  std::unordered_map<std::string_view, Columns, NameHash> byName_;
  static const std::string kEmpty;
};

}  // namespace tessary
