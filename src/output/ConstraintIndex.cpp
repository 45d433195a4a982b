#include "output/ConstraintIndex.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "output/NumberText.h"
#include "text/TextRules.h"

namespace tessary {

namespace {

uint64_t Load8(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}
uint64_t Load4(const char* p) {
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// Eight bytes a step: names are short and every annotation line looks one up.
// The last step loads the last eight bytes, overlapping the one before, and a
// name shorter than eight bytes is loaded in two overlapping halves: fixed-size
// loads that never read outside the name.
uint64_t NameHash(std::string_view name) {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
  const char* p = name.data();
  const size_t size = name.size();
  uint64_t tail;
  if (size >= 8) {
    for (const char* last = p + size - 8; p < last; p += 8) {
      hash = (hash ^ Load8(p)) * 0xFF51AFD7ED558CCDull;
      hash ^= hash >> 32;
    }
    tail = Load8(name.data() + size - 8);
  } else if (size >= 4) {
    tail = Load4(p) | Load4(p + size - 4) << 32;
  } else {
    tail = size == 0 ? 0
                     : static_cast<uint8_t>(p[0]) |
                           static_cast<uint64_t>(static_cast<uint8_t>(p[size / 2])) << 8 |
                           static_cast<uint64_t>(static_cast<uint8_t>(p[size - 1])) << 16;
  }
  hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 29);
}

uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

// Records are carved out of blocks of this size; a larger one gets its own.
constexpr size_t kBlockSize = size_t{1} << 20;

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
    char* bytes = Allocate(sizeof(Record) + text.size() + columns.size() + traceLengths[name]);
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
    while (slots_[slot].name != 0) slot = (slot + 1) & mask_;
    slots_[slot] = held;
  }
}

char* ConstraintIndex::Allocate(size_t size) {
  size = (size + alignof(Record) - 1) & ~(alignof(Record) - 1);
  if (size > left_) {
    const size_t block = std::max(size, kBlockSize);
    blocks_.emplace_back(new char[block]);  // not zero-filled: every byte is written first
    free_ = blocks_.back().get();
    left_ = block;
  }
  char* bytes = free_;
  free_ += size;
  left_ -= size;
  return bytes;
}

ConstraintIndex::Match ConstraintIndex::Find(std::string_view key) const {
  const uint64_t hash = NameHash(key);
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
