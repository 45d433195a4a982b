// Line input over arbitrary bytes: the lines read, joined again with the line
// ends that were consumed and after the byte-order mark that was skipped, give
// back the file byte for byte, and read in batches they are the same lines.
// And every vector kit of the line scan finds what the plain one finds in the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "io/FileError.h"
#include "text/LineReader.h"
#include "text/LineScan.h"

using namespace tessary;

namespace {

// Walks the bytes line by line with each kit, and tallies them in pieces
// whose sizes the bytes themselves choose, comparing each kit with the plain one.
void CompareKits(const char* begin, const char* end) {
  const ScanKit& plain = ScanKits().front();
  for (const ScanKit& kit : ScanKits()) {
    for (const char* stops : {"\r\r", "\n\n", "\n\r"}) {
      for (const char* p = begin;;) {
        const LineSpan fast = kit.scanLine(p, end, stops[0], stops[1]);
        const LineSpan slow = plain.scanLine(p, end, stops[0], stops[1]);
        if (fast.end != slow.end || fast.firstTab != slow.firstTab || fast.tabs != slow.tabs) {
          std::abort();
        }
        if (fast.end == end) break;
        p = fast.end + 1;
      }
      // Lines in batches whose size the first byte chooses, against one by one.
      const size_t max = begin == end ? 1 : 1 + static_cast<unsigned char>(*begin) % 8;
      LineSpan batch[8];
      for (const char* p = begin;;) {
        const size_t found = kit.scanLines(p, end, stops[0], batch, max);
        for (size_t i = 0; i < found; ++i) {
          const LineSpan one = plain.scanLine(p, end, stops[0], stops[0]);
          if (one.end != batch[i].end || one.firstTab != batch[i].firstTab ||
              one.tabs != batch[i].tabs) {
            std::abort();
          }
          p = one.end + 1;
        }
        if (found == 0) {
          if (plain.scanLine(p, end, stops[0], stops[0]).end != end) std::abort();
          break;
        }
      }
      TabTally fast, slow;
      for (const char* p = begin; p != end;) {
        const char* cut = p + 1 + static_cast<unsigned char>(*p) % (end - p);
        const char* fastStop = kit.tallyTabs(p, cut, stops[0], stops[1], &fast);
        if (plain.tallyTabs(p, cut, stops[0], stops[1], &slow) != fastStop) std::abort();
        p = fastStop == cut ? cut : fastStop + 1;
      }
      if (fast.current != slow.current || fast.widest != slow.widest) std::abort();
      if (kit.countStops(begin, end, stops[0]) != plain.countStops(begin, end, stops[0])) {
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const testing::TempFolder folder;
  const std::string input(reinterpret_cast<const char*>(data), size);
  folder.Write("input.txt", input);
  CompareKits(input.data(), input.data() + input.size());
  const bool hasCr = input.find('\r') != std::string::npos;

  LineReader reader(folder / "input.txt");
  if (reader.Ends() != (hasCr ? LineEnds::CrOrCrLf : LineEnds::Lf)) std::abort();
  const bool mark = input.compare(0, 3, "\xEF\xBB\xBF") == 0;
  std::string joined = mark ? "\xEF\xBB\xBF" : "";
  std::vector<std::string> lines;
  std::vector<int64_t> tabs;
  while (!reader.AtEnd()) {
    const std::string_view line = reader.ReadLine();
    lines.emplace_back(line);
    tabs.push_back(reader.LastTabs());
    // A line never holds its own terminator.
    if (line.find(hasCr ? '\r' : '\n') != std::string_view::npos) std::abort();
    joined += line;
    switch (reader.LastTerminator()) {
      case Terminator::CrLf:
        joined += "\r\n";
        break;
      case Terminator::Cr:
        joined += '\r';
        break;
      case Terminator::Lf:
        joined += '\n';
        break;
      case Terminator::None:
        if (!reader.AtEnd()) std::abort();  // only the last line may lack one
        break;
    }
  }
  if (reader.StartsWithByteOrderMark() != mark || joined != input) std::abort();

  // The same lines and TABs again in batches.
  LineReader batches(folder / "input.txt");
  size_t read = 0;
  while (!batches.AtEnd()) {
    const LineBatch batch = batches.ReadBatch();
    const char* start = batch.start;
    for (size_t i = 0; i < batch.count; ++i, ++read) {
      if (i > 0) start = batch.After(batch.lines[i - 1]);
      const LineSpan& span = batch.lines[i];
      if (read >= lines.size() ||
          std::string_view(start, static_cast<size_t>(span.end - start)) != lines[read] ||
          span.tabs != tabs[read]) {
        std::abort();
      }
    }
  }
  if (read != lines.size() || batches.LineNumber() != reader.LineNumber()) std::abort();

  try {
    reader.ReadLine();
    std::abort();
  } catch (const FileError& e) {
    if (e.Kind() != ErrorKind::InputPastEndOfFile) std::abort();
  }
  return 0;
}
