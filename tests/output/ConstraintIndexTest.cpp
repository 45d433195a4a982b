#include <gtest/gtest.h>

#include "Entries.h"
#include "output/ConstraintIndex.h"

namespace tessary {
namespace {

using testing::G;

TEST(ConstraintIndex, FindsWhatScanningTheTablesWouldFind) {
  GrammarTable grammar = {G("A", 1, "3"), G("", 2, "4"), G("A", 5, "6"), G("B", 0.5f, "")};
  TraceTable trace = {{"A", "p1", "c1", "q1", "s1"},
                      {"T", "p2", "c2", "q2", "s2"},
                      {"", "p3", "c3", "q3", "s3"},
                      {"A", "p4", "c4", "q4", "s4"}};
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

}  // namespace
}  // namespace tessary
