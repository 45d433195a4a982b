#include "output/ConstraintIndex.h"

#include "output/NumberText.h"

namespace tessary {

const std::string ConstraintIndex::kEmpty;

ConstraintIndex::ConstraintIndex(const GrammarTable& grammar, const TraceTable& trace,
                                 const std::string& decimalSeparator) {
  byName_.reserve(grammar.size() + trace.size());
  for (size_t i = 0; i < grammar.size(); ++i) {
    Columns& columns = byName_[grammar[i].Name];
    if (columns.grammarPosition != 0) continue;  // only the first entry of a name is ever found
    int32_t position = static_cast<int32_t>(i + 1);
    columns.grammarPosition = position;
    columns.grammarColumns = NumberText(grammar[i].Weight, decimalSeparator) + '\t' +
                             grammar[i].Viols + '\t' + NumberText(position);
  }
  for (const TraceEntry& entry : trace) {
    std::string& groups = byName_[entry.Name].traceGroups;
    for (const std::string* field :
         {&entry.Plog, &entry.ChiSquare, &entry.P, &entry.Significance}) {
      groups += '\t';
      groups += *field;
    }
  }
}

ConstraintIndex::Match ConstraintIndex::Find(std::string_view key) const {
  auto found = byName_.find(key);
  if (found == byName_.end()) return Match{0, nullptr, &kEmpty};
  const Columns& columns = found->second;
  return Match{columns.grammarPosition, columns.grammarPosition ? &columns.grammarColumns : nullptr,
               &columns.traceGroups};
}

}  // namespace tessary
