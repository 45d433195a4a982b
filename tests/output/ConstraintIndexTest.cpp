#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "Entries.h"
#include "output/ConstraintIndex.h"
#include "output/NameHash.h"
#include "output/NumberText.h"

namespace tessary {
namespace {

using testing::Grammar;
using testing::Trace;

TEST(ConstraintIndex, FindsWhatScanningTheTablesWouldFind) {
  GrammarTable grammar = Grammar({{"A", 1, "3"}, {"", 2, "4"}, {"A", 5, "6"}, {"B", 0.5f, ""}});
  TraceTable trace = Trace({{"A", "p1", "c1", "q1", "s1"},
                            {"T", "p2", "c2", "q2", "s2"},
                            {"", "p3", "c3", "q3", "s3"},
                            {"A", "p4", "c4", "q4", "s4"}});
  ConstraintIndex index(grammar, trace, ".");

  ConstraintIndex::Match a = index.Find("A");
  EXPECT_EQ(a.grammarPosition, 1);  // the first of the two entries named A
  EXPECT_EQ(a.grammarColumns, " 1 \t3\t 1 ");
  EXPECT_EQ(a.traceGroups, "\tp1\tc1\tq1\ts1\tp4\tc4\tq4\ts4");

  ConstraintIndex::Match empty = index.Find("");
  EXPECT_EQ(empty.grammarPosition, 2);
  EXPECT_EQ(empty.grammarColumns, " 2 \t4\t 2 ");
  EXPECT_EQ(empty.traceGroups, "\tp3\tc3\tq3\ts3");

  ConstraintIndex::Match traceOnly = index.Find("T");
  EXPECT_EQ(traceOnly.grammarPosition, 0);
  EXPECT_EQ(traceOnly.grammarColumns, "");
  EXPECT_EQ(traceOnly.traceGroups, "\tp2\tc2\tq2\ts2");

  ConstraintIndex::Match grammarOnly = index.Find("B");
  EXPECT_EQ(grammarOnly.grammarPosition, 4);
  EXPECT_EQ(grammarOnly.grammarColumns, " 0.5 \t\t 4 ");
  EXPECT_EQ(grammarOnly.traceGroups, "");

  for (const char* absent : {"a", "A ", "C"}) {
    ConstraintIndex::Match none = index.Find(absent);
    EXPECT_EQ(none.grammarPosition, 0) << absent;
    EXPECT_EQ(none.grammarColumns, "") << absent;
    EXPECT_EQ(none.traceGroups, "") << absent;
  }
}

// What the index stands for: scanning the grammar table for its first entry
// named key and the trace table for every entry named key, in order.
struct Scanned {
  int32_t grammarPosition = 0;
  std::string grammarColumns;
  std::string traceGroups;
};

Scanned Scan(const GrammarTable& grammar, const TraceTable& trace, const std::string& key) {
  Scanned found;
  for (size_t i = 0; i < grammar.size(); ++i) {
    if (grammar[i].Name() == key) {
      found.grammarPosition = static_cast<int32_t>(i + 1);
      found.grammarColumns = NumberText(grammar[i].Weight, ".") + "\t" +
                             std::string(grammar[i].Viols()) + "\t" +
                             NumberText(found.grammarPosition);
      break;
    }
  }
  for (const TraceEntry& entry : trace) {
    if (entry.Name() == key) {
      found.traceGroups += "\t" + std::string(entry.Plog()) + "\t" +
                           std::string(entry.ChiSquare()) + "\t" + std::string(entry.P()) + "\t" +
                           std::string(entry.Significance());
    }
  }
  return found;
}

// Name j of a table; names differ in length so that they end at every byte of a word.
std::string Name(size_t j, bool emptyFirst) {
  if (emptyFirst && j == 0) return "";
  return "c" + std::to_string(j) + std::string(j % 12, 'x');
}

TEST(ConstraintIndex, FindsWhatScanningFindsAtEverySize) {
  struct Case {
    const char* name;
    size_t names;     // distinct names in the two tables together
    size_t copies;    // how often each table lists each of its names
    bool emptyFirst;  // whether name 0 is the empty name
  } cases[] = {
      {"one name", 1, 1, false},
      {"the empty name three times", 1, 3, true},
      {"16 names", 16, 1, false},
      {"17 names", 17, 1, false},
      {"17 names twice, the empty one among them", 17, 2, true},
      {"1,000 names twice, the empty one among them", 1000, 2, true},
      {"100,000 names, the empty one among them", 100000, 1, true},
  };
  for (const Case& c : cases) {
    // A third of the names are in both tables, a third only in the grammar,
    // a third only in the trace; a later copy of a name carries other values.
    GrammarTable grammar;
    TraceTable trace;
    for (size_t copy = 0; copy < c.copies; ++copy) {
      for (size_t j = 0; j < c.names; ++j) {
        const std::string name = Name(j, c.emptyFirst);
        const std::string n = std::to_string(copy) + "." + std::to_string(j);
        if (j % 3 != 2) {
          const float weight = static_cast<float>(grammar.size()) * 0.25f - 2;
          grammar.Add(name, weight, "v" + n);
        }
        if (j % 3 != 1) trace.Add(name, "p" + n, "c" + n, "q" + n, "s" + n);
      }
    }
    ConstraintIndex index(grammar, trace, ".");

    // Every name up to 1,000 names and an even spread beyond, the empty name,
    // and names that are absent: one past the last, with a trailing space, in
    // other case, long.
    std::vector<std::string> keys;
    const size_t step = c.names <= 1000 ? 1 : c.names / 100;
    for (size_t j = 0; j < c.names; j += step) keys.push_back(Name(j, c.emptyFirst));
    const std::string last = Name(c.names - 1, c.emptyFirst);
    std::string upper = last;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const std::string& key :
         {last, std::string(), Name(c.names, false), last + " ", upper, std::string(40, 'x')}) {
      keys.push_back(key);
    }
    // Twice: the first time a key names its columns they are made, the
    // second time they are found as kept; the position alone makes nothing.
    for (const char* round : {"first", "again"}) {
      for (const std::string& key : keys) {
        const Scanned expected = Scan(grammar, trace, key);
        const std::string where = std::string(c.name) + ", key '" + key + "', " + round;
        EXPECT_EQ(index.GrammarPosition(key), expected.grammarPosition) << where;
        const ConstraintIndex::Match match = index.Find(key);
        EXPECT_EQ(match.grammarPosition, expected.grammarPosition) << where;
        EXPECT_EQ(match.grammarColumns, expected.grammarColumns) << where;
        EXPECT_EQ(match.traceGroups, expected.traceGroups) << where;
        EXPECT_EQ(match.grammarColumns.data() + match.grammarColumns.size(),
                  match.traceGroups.data())
            << where;
        if (HasFailure()) return;
      }
    }
  }
}

#if defined(__x86_64__)
// The hash as a loop compiled for the CRC32 instruction computes it inline.
TESSARY_CRC32 uint64_t InlineInstructionHash(std::string_view name) {
  return NameHashWith(name, InstructionCrcStep);
}
#endif

// The hash the processor computes, through NameHash and inline as the
// annotation rows do, and its plain twin agree on names of every length up
// to 40 bytes, cut from random bytes at every offset.
TEST(NameHash, AgreesWithItsPlainTwin) {
  std::string bytes;
  uint32_t state = 12345;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(state >> 24);
  }
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t offset = 0; offset + length <= bytes.size(); offset += 7) {
      const std::string_view name(bytes.data() + offset, length);
      ASSERT_EQ(NameHash(name), PlainNameHash(name)) << length << " bytes at " << offset;
#if defined(__x86_64__)
      if (NameHashHasInstruction()) {
        ASSERT_EQ(InlineInstructionHash(name), PlainNameHash(name))
            << length << " bytes at " << offset;
      }
#endif
    }
  }
  // Names that differ in one byte, or only in how often a text repeats, hash apart.
  EXPECT_NE(PlainNameHash("abcdefgh"), PlainNameHash("abcdefgi"));
  EXPECT_NE(PlainNameHash("abc"), PlainNameHash("abcabc"));
}

}  // namespace
}  // namespace tessary
