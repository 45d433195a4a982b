#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "text/LineScan.h"

namespace tessary {
namespace {

// A span as offsets into the text it was found in, so spans found in
// different copies of a text compare equal.
struct Found {
  long end;
  long firstTab;
  int64_t tabs;
  bool operator==(const Found& o) const {
    return end == o.end && firstTab == o.firstTab && tabs == o.tabs;
  }
};

Found Scan(const ScanKit& kit, const std::string& text, size_t from, char stop, char alsoStop) {
  const char* begin = text.data();
  LineSpan span = kit.scanLine(begin + from, begin + text.size(), stop, alsoStop);
  return Found{span.end - begin, span.firstTab ? span.firstTab - begin : -1, span.tabs};
}

// Up to max lines found in one call, as offsets.
std::vector<Found> Lines(const ScanKit& kit, const std::string& text, size_t from, char stop,
                         size_t max) {
  std::vector<LineSpan> spans(max);
  const char* begin = text.data();
  spans.resize(kit.scanLines(begin + from, begin + text.size(), stop, spans.data(), max));
  std::vector<Found> found;
  for (const LineSpan& span : spans) {
    found.push_back(Found{span.end - begin, span.firstTab ? span.firstTab - begin : -1, span.tabs});
  }
  return found;
}

struct Tallied {
  long stoppedAt;
  TabTally tally;
  bool operator==(const Tallied& o) const {
    return stoppedAt == o.stoppedAt && tally.current == o.tally.current &&
           tally.widest == o.tally.widest;
  }
};

Tallied Tally(const ScanKit& kit, const std::string& text, size_t from, char stop, char alarm) {
  Tallied out{0,
              TabTally{3, 5}};  // an open tally, as a range that is not the file's first leaves it
  const char* begin = text.data();
  out.stoppedAt = kit.tallyTabs(begin + from, begin + text.size(), stop, alarm, &out.tally) - begin;
  return out;
}

std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "end " << f.end << " firstTab " << f.firstTab << " tabs " << f.tabs;
}
std::ostream& operator<<(std::ostream& os, const Tallied& t) {
  return os << "stopped at " << t.stoppedAt << " current " << t.tally.current << " widest "
            << t.tally.widest;
}

// The stop bytes of the three ways lines are read: a CR file, an LF file, and
// an LF file that watches for a CR.
struct Stops {
  char stop, other;
} const kStops[] = {{'\r', '\r'}, {'\n', '\n'}, {'\n', '\r'}};

const ScanKit& Plain() { return ScanKits().front(); }

TEST(LineScan, EveryKitFindsTheLineEndAndItsTabs) {
  struct Case {
    const char* name;
    std::string text;
    Stops stops;
    Found found;
  } cases[] = {
      {"CR LF line", "a\tb\tc\r\nd", {'\r', '\r'}, {5, 1, 2}},
      {"no stop", "a\t\t", {'\r', '\r'}, {3, 1, 2}},
      {"stop first", "\ra\t", {'\r', '\r'}, {0, -1, 0}},
      {"LF stays inside a CR line", "a\nb\t\r", {'\r', '\r'}, {4, 3, 1}},
      {"either stop", "ab\t\rc\n", {'\n', '\r'}, {3, 2, 1}},
      {"empty", "", {'\n', '\n'}, {0, -1, 0}},
  };
  for (const ScanKit& kit : ScanKits()) {
    for (const Case& c : cases) {
      EXPECT_EQ(Scan(kit, c.text, 0, c.stops.stop, c.stops.other), c.found)
          << kit.name << ": " << c.name;
    }
  }
}

TEST(LineScan, EveryKitFindsLinesInBatches) {
  const std::string text = "a\tb\rc\r\t\t\rlast\t";
  for (const ScanKit& kit : ScanKits()) {
    EXPECT_EQ(Lines(kit, text, 0, '\r', 64), (std::vector<Found>{{3, 1, 1}, {5, -1, 0}, {8, 6, 2}}))
        << kit.name;
    EXPECT_EQ(Lines(kit, text, 0, '\r', 2), (std::vector<Found>{{3, 1, 1}, {5, -1, 0}}))
        << kit.name;
    EXPECT_EQ(Lines(kit, text, 9, '\r', 64), std::vector<Found>{}) << kit.name;
  }
}

TEST(LineScan, EveryKitTalliesTheWidestLine) {
  struct Case {
    const char* name;
    std::string text;
    Stops stops;
    Tallied tallied;
  } cases[] = {
      // The tally starts at current 3, widest 5.
      {"open line continues", "\t\t", {'\r', '\r'}, {2, {5, 5}}},
      {"open line ends wider", "\t\t\t\rx", {'\r', '\r'}, {5, {0, 6}}},
      {"a later line is wider", "\r\t\t\t\t\t\t\r\t", {'\r', '\r'}, {9, {1, 6}}},
      {"alarm stops the walk", "\t\n\t\t\r\t\t\t\t\t\t\n", {'\n', '\r'}, {4, {2, 5}}},
      // Whole 64-byte blocks, as the vector kits take them.
      {"a block too narrow for a wider line keeps open only its last TABs",
       "\t\r" + std::string(60, 'x') + "\tx",
       {'\r', '\r'},
       {64, {1, 5}}},
      {"a block of several lines, one wider",
       "\r\t\t\t\t\t\t\r" + std::string(56, 'x'),
       {'\r', '\r'},
       {64, {0, 6}}},
  };
  for (const ScanKit& kit : ScanKits()) {
    for (const Case& c : cases) {
      EXPECT_EQ(Tally(kit, c.text, 0, c.stops.stop, c.stops.other), c.tallied)
          << kit.name << ": " << c.name;
    }
  }
}

// A CR, LF or TAB at every offset of texts one byte short of, at, and past
// the 16, 32 and 64-byte blocks the vector kits take, started at every
// alignment: the vector kits agree with the plain loop on each.
TEST(LineScan, VectorKitsMatchThePlainLoopAtEveryBlockEdge) {
  const size_t lengths[] = {1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 95, 96, 97, 127, 128, 129, 200};
  for (const ScanKit& kit : ScanKits()) {
    for (size_t length : lengths) {
      for (char special : {'\r', '\n', '\t'}) {
        for (size_t at = 0; at < length; ++at) {
          for (size_t from : {size_t{0}, size_t{1}, size_t{7}}) {
            std::string text(from + length, 'x');
            text[from + at] = special;
            // TABs around it: one before a stop counts, one after it does not.
            if (at >= 2) text[from + at - 2] = '\t';
            if (from + at + 3 < text.size()) text[from + at + 3] = '\t';
            for (const Stops& s : kStops) {
              ASSERT_EQ(Scan(kit, text, from, s.stop, s.other),
                        Scan(Plain(), text, from, s.stop, s.other))
                  << kit.name << " length " << length << " byte " << int(special) << " at " << at;
              ASSERT_EQ(Tally(kit, text, from, s.stop, s.other),
                        Tally(Plain(), text, from, s.stop, s.other))
                  << kit.name << " length " << length << " byte " << int(special) << " at " << at;
              ASSERT_EQ(kit.countStops(text.data() + from, text.data() + text.size(), s.stop),
                        Plain().countStops(text.data() + from, text.data() + text.size(), s.stop))
                  << kit.name << " length " << length << " byte " << int(special) << " at " << at;
              for (size_t max : {size_t{1}, size_t{64}}) {
                ASSERT_EQ(Lines(kit, text, from, s.stop, max),
                          Lines(Plain(), text, from, s.stop, max))
                    << kit.name << " length " << length << " byte " << int(special) << " at " << at;
              }
            }
          }
        }
      }
    }
  }
}

// Random texts dense with line ends and TABs, walked line by line, and
// tallied in pieces cut at random places as buffers would cut them: every kit
// gives what the plain loop gives over the whole text at once.
TEST(LineScan, VectorKitsMatchThePlainLoopOnRandomTexts) {
  std::mt19937 random(7);
  const char alphabet[] = {'x', 'x', 'x', '\t', '\r', '\n', ' ', '\0'};
  for (int round = 0; round < 200; ++round) {
    std::string text(std::uniform_int_distribution<size_t>(0, 700)(random), 'x');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    for (const ScanKit& kit : ScanKits()) {
      for (const Stops& s : kStops) {
        std::vector<Found> oneByOne;
        for (size_t from = 0; from <= text.size();) {
          const Found found = Scan(kit, text, from, s.stop, s.other);
          ASSERT_EQ(found, Scan(Plain(), text, from, s.stop, s.other)) << kit.name;
          if (s.stop == s.other && found.end != static_cast<long>(text.size())) {
            oneByOne.push_back(found);
          }
          from = static_cast<size_t>(found.end) + 1;
        }
        // The lines found in batches of every size are those found one by one.
        if (s.stop == s.other) {
          for (size_t max : {size_t{1}, size_t{2}, size_t{5}, size_t{64}}) {
            std::vector<Found> batched;
            for (size_t from = 0;;) {
              const std::vector<Found> batch = Lines(kit, text, from, s.stop, max);
              if (batch.empty()) break;
              batched.insert(batched.end(), batch.begin(), batch.end());
              from = static_cast<size_t>(batch.back().end) + 1;
            }
            ASSERT_EQ(batched, oneByOne) << kit.name << " batches of " << max;
          }
        }
        // Stops counted in pieces cut at random places add up to the count
        // of the whole, which the lines found one by one give too.
        const size_t stops = static_cast<size_t>(std::count(text.begin(), text.end(), s.stop));
        ASSERT_EQ(Plain().countStops(text.data(), text.data() + text.size(), s.stop), stops);
        if (s.stop == s.other) {
          ASSERT_EQ(oneByOne.size(), stops);
        }
        size_t counted = 0;
        for (size_t from = 0; from < text.size();) {
          const size_t cut = std::uniform_int_distribution<size_t>(from + 1, text.size())(random);
          counted += kit.countStops(text.data() + from, text.data() + cut, s.stop);
          from = cut;
        }
        ASSERT_EQ(counted, stops) << kit.name;
        TabTally pieces;
        const char* p = text.data();
        const char* end = p + text.size();
        while (p != end) {
          const char* cut = p + std::uniform_int_distribution<long>(0, end - p)(random);
          const char* stopped = kit.tallyTabs(p, cut, s.stop, s.other, &pieces);
          p = stopped == cut ? cut : stopped + 1;  // step over an alarm as a reader would
        }
        TabTally whole;
        for (const char* q = text.data(); q != end;) {
          const char* stopped = Plain().tallyTabs(q, end, s.stop, s.other, &whole);
          q = stopped == end ? end : stopped + 1;
        }
        ASSERT_EQ(pieces.current, whole.current) << kit.name;
        ASSERT_EQ(pieces.widest, whole.widest) << kit.name;
      }
    }
  }
}

TEST(LineScan, ALineLongerThanAnyBufferIsScannedWhole) {
  std::string text(3 << 20, 'x');
  for (size_t i = 5; i < text.size(); i += 4099) text[i] = '\t';
  text[text.size() - 2] = '\r';
  for (const ScanKit& kit : ScanKits()) {
    EXPECT_EQ(Scan(kit, text, 0, '\r', '\r'), Scan(Plain(), text, 0, '\r', '\r')) << kit.name;
    EXPECT_EQ(Tally(kit, text, 0, '\r', '\r'), Tally(Plain(), text, 0, '\r', '\r')) << kit.name;
  }
  const Found found = Scan(FastScan(), text, 0, '\r', '\r');
  EXPECT_EQ(found.end, static_cast<long>(text.size() - 2));
  EXPECT_EQ(found.tabs, static_cast<int64_t>((text.size() - 2 - 5 + 4098) / 4099));
}

}  // namespace
}  // namespace tessary
