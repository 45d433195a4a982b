// Which entries an annotation line names: the line's key, and the index that
// finds, for a key, the first grammar entry of that name and the statistics
// of every trace entry of that name. The interpreted file and the coverage
// check both match through these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/ShortCopy.h"
#include "output/NameHash.h"
#include "text/Arena.h"
#include "text/Grammar.h"
#include "text/TextRules.h"
#include "text/Trace.h"

namespace tessary {

// The key by which an annotation line names its grammar and trace entries:
// the text before the line's first TAB, without leading and trailing SPACEs.
// firstTab is the offset of that TAB in line, npos when the line has none.
inline std::string_view AnnotationKey(std::string_view line, size_t firstTab) {
  return Trim(firstTab == std::string_view::npos ? line : line.substr(0, firstTab));
}
// The same key of the line [start, end) whose first TAB is at firstTab, null
// when it has none, as the line scan finds them.
inline std::string_view AnnotationKey(const char* start, const char* end, const char* firstTab) {
  return Trim(std::string_view(start, static_cast<size_t>((firstTab ? firstTab : end) - start)));
}

class ConstraintIndex {
 public:
  struct Match {
    int32_t grammarPosition = 0;      // 1-based; 0 when no grammar entry has the name
    std::string_view grammarColumns;  // weight TAB viols TAB position; empty when position is 0
    std::string_view traceGroups;     // TAB plog TAB chi TAB p TAB significance, per entry
  };

  // Borrows the tables: it holds only where each name's entries are, and
  // reads names and fields from the tables themselves.
  // REQUIRES: both tables outlive the index and do not change meanwhile
  // (but for the Annotated marks).
  ConstraintIndex(const GrammarTable& grammar, const TraceTable& trace,
                  const std::string& decimalSeparator);

  // The same as scanning the grammar table for its first entry named key and
  // the trace table for all entries named key, in table order. The grammar
  // columns and the trace groups stand back to back in memory; they are
  // made the first time a key names them and kept, and stay valid as long
  // as the index.
  Match Find(std::string_view key) { return Find(key, NameHash(key)); }
  // Find(key) for a key whose NameHash is hash, however it was computed;
  // inline, so that a loop over many keys makes no call for a name that a
  // key named before.
  Match Find(std::string_view key, uint64_t hash) {
    const Name* found = Lookup(key, hash);
    if (found == nullptr) return Match{};
    // Lookup gives a name of names_, which this index may change.
    Name& name = names_[static_cast<size_t>(found - names_.data())];
    const Prepared& prepared = name.prepared != 0 ? *prepared_[name.prepared - 1] : Prepare(name);
    const char* columns = prepared.Columns();
    return Match{prepared.grammarPosition, std::string_view(columns, prepared.columnsLength),
                 std::string_view(columns + prepared.columnsLength, prepared.groupsLength)};
  }

  // Find(key).grammarPosition, without making the columns.
  int32_t GrammarPosition(std::string_view key) const {
    const Name* name = Lookup(key, NameHash(key));
    return name == nullptr ? 0 : static_cast<int32_t>(name->grammar);
  }

 private:
  // A name's columns and trace groups, made when a key first names it; the
  // name, the columns and the groups follow it.
  struct Prepared {
    uint32_t nameLength;
    uint32_t columnsLength;
    uint32_t groupsLength;
    int32_t grammarPosition;

    const char* NameBytes() const { return reinterpret_cast<const char*>(this + 1); }
    const char* Columns() const { return NameBytes() + nameLength; }
  };
  // One per name: the high half of its hash, so that most probes that miss
  // compare no text; 1 + the position of its first grammar entry and of its
  // first trace entry, 0 when there is none; and 1 + the number of its
  // columns among prepared_, 0 until a key names it.
  struct Name {
    uint32_t tag;
    uint32_t grammar;
    uint32_t trace;
    uint32_t prepared;
  };

  static uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

  // The name that equals text, whose NameHash is hash; null when there is none.
  const Name* Lookup(std::string_view text, uint64_t hash) const {
    // Ends: some slots are always empty, and every probe stops at an empty one.
    for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
      const uint32_t held = slots_[slot];
      if (held == 0) return nullptr;
      const Name& name = names_[held - 1];
      if (name.tag != Tag(hash)) continue;
      if (name.prepared != 0) {
        // A name that a key named before is compared where its columns are.
        const Prepared& prepared = *prepared_[name.prepared - 1];
        if (prepared.nameLength == text.size() &&
            SameShort(prepared.NameBytes(), text.data(), text.size())) {
          return &name;
        }
      } else {
        const std::string_view heldText = Text(name);
        if (heldText.size() == text.size() &&
            SameShort(heldText.data(), text.data(), text.size())) {
          return &name;
        }
      }
    }
  }
  // The name's text, as its first entry in the tables holds it.
  std::string_view Text(const Name& name) const {
    return name.grammar != 0 ? grammar_[name.grammar - 1].Name() : trace_[name.trace - 1].Name();
  }
  // The number of the name text, added with entries if new; *added tells which.
  uint32_t Add(std::string_view text, uint64_t hash, const Name& entries, bool* added);
  // Doubles the table.
  void Grow();
  // Makes name's columns and trace groups, and keeps them.
  const Prepared& Prepare(Name& name);

  const GrammarTable& grammar_;
  const TraceTable& trace_;
  std::string decimalSeparator_;
  std::vector<uint32_t> slots_;  // 1 + a name's number, or 0 when empty
  size_t mask_ = 0;
  size_t growAt_ = 0;                // more names than this make the table too full: see TooFull
  std::vector<Name> names_;          // by name number
  std::vector<uint32_t> nextTrace_;  // by trace position: 1 + the next of the same name, or 0
  std::vector<const Prepared*> prepared_;
  Arena preparedBytes_{alignof(uint32_t)};
  // Where Prepare writes a name's weight and position, before it knows the
  // size of the name's record.
  std::unique_ptr<char[]> numbers_;
};

}  // namespace tessary
