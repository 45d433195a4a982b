#include "output/ConstraintIndex.h"

#include <cstring>
#include <new>

#include "output/NameHash.h"
#include "output/NumberText.h"
#include "text/TextRules.h"

namespace tessary {

namespace {

uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

uint32_t Length(size_t size) {
  if (size > UINT32_MAX) throw std::bad_alloc();
  return static_cast<uint32_t>(size);
}

}  // namespace

std::string_view AnnotationKey(std::string_view line, size_t firstTab) {
  return Trim(firstTab == std::string_view::npos ? line : line.substr(0, firstTab));
}

ConstraintIndex::ConstraintIndex(const GrammarTable& grammar, const TraceTable& trace,
                                 const std::string& decimalSeparator) {
  // First the names, each once, with where its first grammar entry is and
  // how long its trace groups are; then one record per name, filled in.
  std::vector<std::string_view> names;
  std::vector<int32_t> positions;
  std::vector<size_t> traceLengths;
  std::vector<uint32_t> traceNames(trace.size());
  names.reserve(grammar.size());
  size_t capacity = 16;
  while (capacity < 2 * grammar.size()) capacity *= 2;
  slots_.assign(capacity, Slot{0, 0});
  mask_ = capacity - 1;

  for (size_t i = 0; i < grammar.size(); ++i) {
    const uint32_t name = Add(grammar[i].Name, NameHash(grammar[i].Name), &names);
    if (name == positions.size()) positions.push_back(static_cast<int32_t>(i + 1));
  }
  traceLengths.resize(names.size(), 0);
  for (size_t i = 0; i < trace.size(); ++i) {
    const TraceEntry& entry = trace[i];
    const uint32_t name = Add(entry.Name, NameHash(entry.Name), &names);
    if (name == traceLengths.size()) traceLengths.push_back(0);
    traceLengths[name] +=
        4 + entry.Plog.size() + entry.ChiSquare.size() + entry.P.size() + entry.Significance.size();
    traceNames[i] = name;
  }
  positions.resize(names.size(), 0);

  std::vector<char*> traceEnds(names.size());
  records_.resize(names.size());
  std::string columns;
  for (size_t name = 0; name < names.size(); ++name) {
    columns.clear();
    if (positions[name] != 0) {
      const GrammarEntry& entry = grammar[static_cast<size_t>(positions[name] - 1)];
      columns = NumberText(entry.Weight, decimalSeparator);
      columns += '\t';
      columns += entry.Viols;
      columns += '\t';
      columns += NumberText(positions[name]);
    }
    const std::string_view text = names[name];
    char* bytes =
        arena_.Allocate(sizeof(Record) + text.size() + columns.size() + traceLengths[name]);
    records_[name] = new (bytes) Record{Length(text.size()), positions[name],
                                        Length(columns.size()), Length(traceLengths[name])};
    char* p = bytes + sizeof(Record);
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p += text.size();
    if (!columns.empty()) std::memcpy(p, columns.data(), columns.size());
    traceEnds[name] = p + columns.size();
  }
  for (size_t i = 0; i < trace.size(); ++i) {
    char*& p = traceEnds[traceNames[i]];
    for (const std::string* field :
         {&trace[i].Plog, &trace[i].ChiSquare, &trace[i].P, &trace[i].Significance}) {
      *p++ = '\t';
      if (!field->empty()) std::memcpy(p, field->data(), field->size());
      p += field->size();
    }
  }
}

uint32_t ConstraintIndex::Add(std::string_view name, uint64_t hash,
                              std::vector<std::string_view>* names) {
  // Ends: the table is never more than half full (a name that fills it past
  // half makes it grow), so the probe reaches an empty slot at the latest.
  for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
    const Slot held = slots_[slot];
    if (held.name == 0) {
      slots_[slot] = Slot{Tag(hash), static_cast<uint32_t>(names->size() + 1)};
      names->push_back(name);
      if (2 * names->size() > slots_.size()) Grow(*names);
      return static_cast<uint32_t>(names->size() - 1);
    }
    if (held.tag == Tag(hash) && (*names)[held.name - 1] == name) return held.name - 1;
  }
}

void ConstraintIndex::Grow(const std::vector<std::string_view>& names) {
  std::vector<Slot> old(2 * slots_.size(), Slot{0, 0});
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& held : old) {
    if (held.name == 0) continue;
    const uint64_t hash = NameHash(names[held.name - 1]);
    size_t slot = hash & mask_;
    // Ends: the doubled table is only a little more than a quarter full.
    while (slots_[slot].name != 0) slot = (slot + 1) & mask_;
    slots_[slot] = held;
  }
}

ConstraintIndex::Match ConstraintIndex::Find(std::string_view key) const {
  const uint64_t hash = NameHash(key);
  // Ends: at least half the slots are empty, and every probe stops at an empty one.
  for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
    const Slot held = slots_[slot];
    if (held.name == 0) return Match{};
    if (held.tag != Tag(hash)) continue;
    const Record* record = records_[held.name - 1];
    const char* name = reinterpret_cast<const char*>(record + 1);
    if (record->nameLength != key.size() ||
        (!key.empty() && std::memcmp(name, key.data(), key.size()) != 0)) {
      continue;
    }
    const char* columns = name + record->nameLength;
    return Match{record->grammarPosition, std::string_view(columns, record->grammarLength),
                 std::string_view(columns + record->grammarLength, record->traceLength)};
  }
}

}  // namespace tessary
