// Finding line ends and TABs in one pass over a range of bytes, with vector
// instructions where the processor has them and a plain loop as their twin.
//
// Every kit gives exactly the results of the plain one; the vector kits only
// look at the bytes 16, 32 or 64 at a time. They never read outside the range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessary {

// One line found in a range.
struct LineSpan {
  const char* end = nullptr;       // the first stop byte in the range, or the range's end
  const char* firstTab = nullptr;  // the first TAB before end; nullptr when there is none
  int64_t tabs = 0;                // the TABs before end
};

// The TABs of lines counted across ranges: the line still open, and the
// largest count of any line that has ended.
struct TabTally {
  int64_t current = 0;
  int64_t widest = 0;
};

struct ScanKit {
  const char* name;
  // Finds the first byte in [begin, end) that equals stop or alsoStop (pass
  // the same byte twice for one), and the TABs before it.
  // REQUIRES: neither stop byte is a TAB.
  LineSpan (*scanLine)(const char* begin, const char* end, char stop, char alsoStop);
  // Finds the lines of [begin, end) that end at stop, as scanLine would one
  // after another (the next line starting after each stop byte), up to max of
  // them; returns how many. A last line without its stop is not among them.
  // REQUIRES: stop is no TAB; max > 0.
  size_t (*scanLines)(const char* begin, const char* end, char stop, LineSpan* lines, size_t max);
  // Walks the lines of [begin, end) that end at stop, adding each TAB to
  // tally->current and, at each stop, moving current into widest. Returns the
  // first alarm byte, where it stops without counting it, or end. A byte equal
  // to stop is a line end and never an alarm.
  // REQUIRES: neither stop nor alarm is a TAB.
  const char* (*tallyTabs)(const char* begin, const char* end, char stop, char alarm,
                           TabTally* tally);
  // The number of bytes in [begin, end) that equal stop.
  size_t (*countStops)(const char* begin, const char* end, char stop);
};

// Every kit this processor can run: the plain one first, the fastest last.
const std::vector<ScanKit>& ScanKits();

// The kit that line input uses, chosen once per process.
inline const ScanKit& FastScan() {
  static const ScanKit& kit = ScanKits().back();
  return kit;
}

}  // namespace tessary
