// The learner's trace file: statistics per constraint and the Plog of the whole grammar.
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

// One "- " line of the trace file; every field exactly as found. A small
// fixed-size record whose texts are views into the bytes of the table that
// holds it, valid as long as that table.
class TraceEntry {
 public:
  std::string_view Name() const { return std::string_view(text_, nameLength_); }
  std::string_view Plog() const { return Field(1); }
  std::string_view ChiSquare() const { return Field(2); }
  std::string_view P() const { return Field(3); }
  std::string_view Significance() const { return Field(4); }
  // TAB plog TAB chi TAB p TAB significance: the entry's columns in the
  // interpreted file, in one piece.
  std::string_view Statistics() const {
    return std::string_view(text_ + nameLength_, length_ - nameLength_);
  }

 private:
  friend class TraceTable;
  // Field i of the five, found by its TABs.
  std::string_view Field(size_t i) const;

  // The five fields back to back, each but the first after a TAB. Fields
  // hold no TAB, so the four TABs mark where each ends; only the name's
  // length is kept, as the index reads names far more often than fields.
  const char* text_ = "\t\t\t\t";
  uint32_t nameLength_ = 0;
  uint32_t length_ = 4;
};

// The entries in file order. The table owns the bytes of every entry's
// texts, in one arena, so that no field is an allocation of its own; it
// moves but is not copied.
class TraceTable {
 public:
  TraceTable() = default;
  TraceTable(TraceTable&&) = default;
  TraceTable& operator=(TraceTable&&) = default;

  // Room for count entries, so that the table does not grow by copying.
  void Reserve(size_t count) { entries_.reserve(count); }
  // Appends an entry with copies of the fields, which hold no TAB. Throws
  // std::bad_alloc, also for fields of 4 GiB or more together.
  const TraceEntry& Add(std::string_view name, std::string_view plog, std::string_view chiSquare,
                        std::string_view p, std::string_view significance);
  // The same for fields, the five of them with the TABs between them as a
  // trace line holds them after its "- ".
  // REQUIRES: fields holds exactly four TABs, the first at nameLength.
  // Inline: the reader adds nearly every entry this way.
  const TraceEntry& AddFields(std::string_view fields, size_t nameLength) {
    if (fields.size() > UINT32_MAX) throw std::bad_alloc();
    char* text = bytes_.Allocate(fields.size());
    CopyShort(text, fields);
    TraceEntry entry;
    entry.text_ = text;
    entry.nameLength_ = static_cast<uint32_t>(nameLength);
    entry.length_ = static_cast<uint32_t>(fields.size());
    return entries_.emplace_back(entry);
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const TraceEntry& operator[](size_t i) const { return entries_[i]; }
  std::vector<TraceEntry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<TraceEntry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<TraceEntry> entries_;
  Arena bytes_{1};
};

struct TraceResult {
  TraceTable Table;
  // Field 2 of the last line that begins with "all"; empty when there is none.
  std::string WholeGrammarPlog;
};

// Reads the trace file at path. The table keeps copies of the texts: the
// file may change or go afterwards. Where version is given, the file must
// be of it (FileVersion::Check) as opened and as read to its end. Throws
// FileError.
TraceResult ReadTrace(const std::string& path, FileVersion* version = nullptr);

}  // namespace tessary
