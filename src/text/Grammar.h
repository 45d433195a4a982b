// The learner's grammar file: the constraints it selected, with weight and violations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "io/FileVersion.h"
#include "io/ShortCopy.h"
#include "text/Arena.h"

namespace tessary {

// One entry: a small fixed-size record whose texts are views into the bytes
// of the table that holds it, valid as long as that table.
class GrammarEntry {
 public:
  // The second field, trimmed of spaces.
  std::string_view Name() const { return std::string_view(text_, nameLength_); }
  // The fourth field, exactly as found.
  std::string_view Viols() const { return std::string_view(text_ + nameLength_, violsLength_); }

  float Weight = 0;        // third field, read with LeadingNumber and rounded to single precision
  bool Annotated = false;  // set when an annotation line names this entry

 private:
  friend class GrammarTable;
  const char* text_ = "";  // the name, then the violations
  uint32_t nameLength_ = 0;
  uint32_t violsLength_ = 0;
};

// The entries in file order; position 1 is the first line after the heading.
// The table owns the bytes of every entry's texts, in one arena, so that no
// field is an allocation of its own; it moves but is not copied.
class GrammarTable {
 public:
  GrammarTable() = default;
  GrammarTable(GrammarTable&&) = default;
  GrammarTable& operator=(GrammarTable&&) = default;

  // Room for count entries, so that the table does not grow by copying.
  void Reserve(size_t count) { entries_.reserve(count); }
  // Appends an entry with copies of name and viols. Throws std::bad_alloc,
  // also when the two texts together are 4 GiB or more. Inline: the reader
  // adds an entry for every line.
  GrammarEntry& Add(std::string_view name, float weight, std::string_view viols) {
    const size_t size = name.size() + viols.size();  // no overflow: both are in memory
    if (size > UINT32_MAX) throw std::bad_alloc();
    const char* text = "";
    if (size > 0) {
      char* bytes = bytes_.Allocate(size);
      CopyShort(CopyShort(bytes, name), viols);
      text = bytes;
    }
    GrammarEntry& entry = entries_.emplace_back();
    entry.Weight = weight;
    entry.text_ = text;
    entry.nameLength_ = static_cast<uint32_t>(name.size());  // at most size, which fits
    entry.violsLength_ = static_cast<uint32_t>(viols.size());
    return entry;
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  GrammarEntry& operator[](size_t i) { return entries_[i]; }
  const GrammarEntry& operator[](size_t i) const { return entries_[i]; }
  std::vector<GrammarEntry>::iterator begin() { return entries_.begin(); }
  std::vector<GrammarEntry>::iterator end() { return entries_.end(); }
  std::vector<GrammarEntry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<GrammarEntry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<GrammarEntry> entries_;
  Arena bytes_{1};
};

// Reads the grammar file at path. Its first line is a heading and must exist;
// every later line, blank ones included, gives one entry. The table keeps
// copies of the texts: the file may change or go afterwards.
// Where version is given, the file must be of it (FileVersion::Check) as
// opened and as read to its end. Throws FileError; a weight beyond single
// precision is an "Overflow".
GrammarTable ReadGrammar(const std::string& path, FileVersion* version = nullptr);

}  // namespace tessary
