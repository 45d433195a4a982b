#include "output/ConstraintIndex.h"

#include <cstring>

#include "output/NumberText.h"

namespace tessary {

const std::string ConstraintIndex::kEmpty;

size_t ConstraintIndex::NameHash::operator()(std::string_view name) const noexcept {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
  const char* p = name.data();
  size_t left = name.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  uint64_t tail = 0;
  if (left > 0) std::memcpy(&tail, p, left);
  hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return static_cast<size_t>(hash ^ (hash >> 29));
}

ConstraintIndex::ConstraintIndex(const GrammarTable& grammar, const TraceTable& trace,
                                 const std::string& decimalSeparator) {
  byName_.reserve(grammar.size() + trace.size());
  for (size_t i = 0; i < grammar.size(); ++i) {
    Columns& columns = byName_[grammar[i].Name];
    if (columns.grammarPosition != 0) continue;  // only the first entry of a name is ever found
    int32_t position = static_cast<int32_t>(i + 1);
    columns.grammarPosition = position;
    std::string& text = columns.grammarColumns;
    text = NumberText(grammar[i].Weight, decimalSeparator);
    text += '\t';
    text += grammar[i].Viols;
    text += '\t';
    text += NumberText(position);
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
