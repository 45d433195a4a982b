#include "output/ConstraintIndex.h"

#include <cstring>
#include <new>

#include "io/ShortCopy.h"
#include "output/NameHash.h"
#include "output/NumberText.h"
#include "text/TextRules.h"

namespace tessary {

namespace {

uint32_t Length(size_t size) {
  if (size > UINT32_MAX) throw std::bad_alloc();
  return static_cast<uint32_t>(size);
}

// The table holds at most five eighths as many names as it has slots: a
// probe that misses then ends after four slots on average, and a table of a
// million names still fits in 2^21 slots.
size_t MostNames(size_t slots) { return slots / 8 * 5; }  // slots is a power of two, at least 16

bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && SameShort(a.data(), b.data(), a.size());
}

}  // namespace

// Inlined into the constructor's two loops, which are most of its work.
__attribute__((always_inline)) inline uint32_t ConstraintIndex::Add(std::string_view text,
                                                                    uint64_t hash,
                                                                    const Name& entries,
                                                                    bool* added) {
  // Ends: the table is never full (a name that fills it past five eighths
  // makes it grow), so the probe reaches an empty slot at the latest.
  for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
    const uint32_t held = slots_[slot];
    if (held == 0) {
      const uint32_t name = static_cast<uint32_t>(names_.size());  // below 2^32 - 1: checked above
      slots_[slot] = name + 1;
      names_.push_back(entries);
      names_.back().tag = Tag(hash);
      if (names_.size() > growAt_) Grow();
      *added = true;
      return name;
    }
    const Name& name = names_[held - 1];
    if (name.tag == Tag(hash) && Same(Text(name), text)) {
      *added = false;
      return held - 1;
    }
  }
}

ConstraintIndex::ConstraintIndex(const GrammarTable& grammar, const TraceTable& trace,
                                 const std::string& decimalSeparator)
    : grammar_(grammar),
      trace_(trace),
      decimalSeparator_(decimalSeparator),
      numbers_(new char[kLongestFloatText + decimalSeparator.size() + kLongestIntegerText]) {
  if (grammar.size() >= UINT32_MAX || trace.size() >= UINT32_MAX) throw std::bad_alloc();
  size_t capacity = 16;
  while (grammar.size() > MostNames(capacity)) capacity *= 2;
  slots_.assign(capacity, 0);
  mask_ = capacity - 1;
  growAt_ = MostNames(capacity);
  // Room for every name there can be: pages that no name fills are never
  // touched, and a vector that grew would hold two copies for a while.
  names_.reserve(grammar.size() + trace.size());

  bool added = false;
  for (size_t i = 0; i < grammar.size(); ++i) {
    const std::string_view text = grammar[i].Name();
    // A later entry of a name already added is never found: the first one counts.
    Add(text, NameHash(text), Name{0, static_cast<uint32_t>(i + 1), 0, 0}, &added);
  }
  // From the last entry to the first, each put before the ones after it, so
  // that every name's chain of trace entries runs in table order.
  nextTrace_.assign(trace.size(), 0);
  for (size_t i = trace.size(); i-- > 0;) {
    const std::string_view text = trace[i].Name();
    const uint32_t position = static_cast<uint32_t>(i + 1);
    Name& name = names_[Add(text, NameHash(text), Name{0, 0, position, 0}, &added)];
    if (!added) {
      nextTrace_[i] = name.trace;
      name.trace = position;
    }
  }
}

void ConstraintIndex::Grow() {
  std::vector<uint32_t> old(2 * slots_.size(), 0);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  growAt_ = MostNames(slots_.size());
  for (const uint32_t held : old) {
    if (held == 0) continue;
    size_t slot = NameHash(Text(names_[held - 1])) & mask_;
    // Ends: the doubled table is less than a third full.
    while (slots_[slot] != 0) slot = (slot + 1) & mask_;
    slots_[slot] = held;
  }
}

const ConstraintIndex::Prepared& ConstraintIndex::Prepare(Name& name) {
  const std::string_view text = Text(name);
  // The grammar columns: weight TAB viols TAB position, the two numbers
  // written first, so that the record's size is known before it is made.
  std::string_view weight, viols, position;
  if (name.grammar != 0) {
    const GrammarEntry& entry = grammar_[name.grammar - 1];
    char* const numbers = numbers_.get();
    char* const weightEnd = WriteNumberText(entry.Weight, decimalSeparator_, numbers);
    weight = std::string_view(numbers, static_cast<size_t>(weightEnd - numbers));
    viols = entry.Viols();
    const char* const positionEnd = WriteNumberText(static_cast<int32_t>(name.grammar), weightEnd);
    position = std::string_view(weightEnd, static_cast<size_t>(positionEnd - weightEnd));
  }
  const size_t columns = name.grammar != 0 ? weight.size() + viols.size() + position.size() + 2 : 0;
  size_t groups = 0;
  for (uint32_t t = name.trace; t != 0; t = nextTrace_[t - 1]) {
    groups += trace_[t - 1].Statistics().size();
  }
  prepared_.push_back(nullptr);  // first, so that nothing can fail after the bytes are made
  char* bytes = preparedBytes_.Allocate(sizeof(Prepared) + text.size() + columns + groups);
  Prepared* prepared = new (bytes) Prepared{Length(text.size()), Length(columns), Length(groups),
                                            static_cast<int32_t>(name.grammar)};
  char* p = CopyShort(bytes + sizeof(Prepared), text);
  if (name.grammar != 0) {
    p = CopyShort(p, weight);
    *p++ = '\t';
    p = CopyShort(p, viols);
    *p++ = '\t';
    p = CopyShort(p, position);
  }
  for (uint32_t t = name.trace; t != 0; t = nextTrace_[t - 1]) {
    p = CopyShort(p, trace_[t - 1].Statistics());
  }
  prepared_.back() = prepared;
  name.prepared = static_cast<uint32_t>(prepared_.size());  // at most one per name
  return *prepared;
}

}  // namespace tessary
