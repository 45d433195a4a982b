/*
 * Reads a trace file into a TraceTable plus the whole-grammar Plog. ReadTraceFile walks the lines
 * once: an "all" line sets the Plog, and each "- " line becomes one entry. A line with exactly
 * four TABs is copied whole; any other line is split into five fields first. Every entry keeps its
 * fields joined by four TABs, which lets TraceEntry::Field find field i by counting TABs.
 */
#include "text/Trace.h"

#include <cstring>
#include <new>

#include "io/FileError.h"
#include "text/LineReader.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

TraceResult ReadTraceFile(const std::string& path, FileVersion* version) {
  LineReader reader(path);
  if (version != nullptr) version->Check(reader.Source(), path);
  TraceResult result;
  result.Table.Reserve(reader.LinesLeftAtMost());  // no copy as it grows
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLine();
    if (line.substr(0, 3) == "all") {
      result.WholeGrammarPlog.assign(FirstField(AfterFirstTab(line)));
    } else if (line.substr(0, 2) == "- ") {
      line.remove_prefix(2);
      // Most lines hold the five fields and no more: they are kept as they are.
      if (reader.LastTabs() == 4) {
        // The name ends at the first TAB; the 2 subtracted accounts for the "- " just removed from
        // line.
        result.Table.AddFields(line, reader.LastFirstTab() - 2);
        continue;
      }
      // With fewer TABs the missing fields come out empty; with more, whatever follows the fifth
      // field's TAB is dropped.
      std::string_view fields[5];
      fields[0] = FirstField(line);
      for (size_t i = 1; i < 5; ++i) {
        line = AfterFirstTab(line);
        fields[i] = FirstField(line);
      }
      result.Table.Add(fields[0], fields[1], fields[2], fields[3], fields[4]);
    }
  }
  // Checked again after the last line, since the file must match version as read to its end, not
  // only as opened.
  if (version != nullptr) version->Check(reader.Source(), path);
  return result;
}

}  // namespace

std::string_view TraceEntry::Field(size_t i) const {
  const std::string_view text(text_, length_);
  size_t start = 0;
  // Relies on the four-TAB rule: for i up to 4 every find succeeds.
  for (size_t tab = 0; tab < i; ++tab) start = text.find('\t', start) + 1;
  return FirstField(text.substr(start));
}

const TraceEntry& TraceTable::Add(std::string_view name, std::string_view plog,
                                  std::string_view chiSquare, std::string_view p,
                                  std::string_view significance) {
  const std::string_view fields[5] = {name, plog, chiSquare, p, significance};
  size_t size = 4;  // the TABs between the fields
  for (const std::string_view field : fields) size += field.size();
  if (size > UINT32_MAX) throw std::bad_alloc();
  char* text = bytes_.Allocate(size);
  size_t end = 0;
  for (size_t i = 0; i < 5; ++i) {
    if (i > 0) text[end++] = '\t';
    if (!fields[i].empty()) std::memcpy(text + end, fields[i].data(), fields[i].size());
    end += fields[i].size();
  }
  TraceEntry entry;
  entry.text_ = text;
  entry.nameLength_ = static_cast<uint32_t>(name.size());  // at most size, which fits
  entry.length_ = static_cast<uint32_t>(size);
  return entries_.emplace_back(entry);
}

TraceResult ReadTrace(const std::string& path, FileVersion* version) {
  return BlamingMemoryOn(path, [&] { return ReadTraceFile(path, version); });
}

}  // namespace tessary
