#include "output/ConstraintIndex.h"

#include <cstring>

#include "output/NumberText.h"

namespace tessary {

namespace {

// Eight bytes a step: names are short and every annotation line looks one up.
uint64_t NameHash(std::string_view name) {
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
  return hash ^ (hash >> 29);
}

}  // namespace

ConstraintIndex::ConstraintIndex(const GrammarTable& grammar, const TraceTable& trace,
                                 const std::string& decimalSeparator) {
  size_t capacity = 16;
  while (capacity < 2 * (grammar.size() + trace.size())) capacity *= 2;
  slots_.assign(capacity, 0);
  mask_ = capacity - 1;
  columns_.reserve(grammar.size() + trace.size());

  for (size_t i = 0; i < grammar.size(); ++i) {
    Columns& columns = Entry(grammar[i].Name);
    if (columns.grammarPosition != 0) continue;  // only the first entry of a name is ever found
    const int32_t position = static_cast<int32_t>(i + 1);
    columns.grammarPosition = position;
    std::string& text = columns.grammarColumns;
    text = NumberText(grammar[i].Weight, decimalSeparator);
    text += '\t';
    text += grammar[i].Viols;
    text += '\t';
    text += NumberText(position);
  }
  for (const TraceEntry& entry : trace) {
    std::string& groups = Entry(entry.Name).traceGroups;
    for (const std::string* field :
         {&entry.Plog, &entry.ChiSquare, &entry.P, &entry.Significance}) {
      groups += '\t';
      groups += *field;
    }
  }
}

size_t ConstraintIndex::Slot(std::string_view name, uint64_t hash) const {
  for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
    const uint32_t held = slots_[slot];
    if (held == 0) return slot;
    const Columns& columns = columns_[held - 1];
    if (columns.hash == hash && columns.name == name) return slot;
  }
}

ConstraintIndex::Columns& ConstraintIndex::Entry(std::string_view name) {
  const uint64_t hash = NameHash(name);
  const size_t slot = Slot(name, hash);
  if (slots_[slot] == 0) {
    Columns& added = columns_.emplace_back();
    added.name = name;
    added.hash = hash;
    slots_[slot] = static_cast<uint32_t>(columns_.size());
  }
  return columns_[slots_[slot] - 1];
}

ConstraintIndex::Match ConstraintIndex::Find(std::string_view key) const {
  const uint32_t held = slots_[Slot(key, NameHash(key))];
  if (held == 0) return Match{};
  const Columns& columns = columns_[held - 1];
  return Match{columns.grammarPosition, columns.grammarColumns, columns.traceGroups};
}

}  // namespace tessary
