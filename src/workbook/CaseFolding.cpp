/*
 * Folds each code point in turn: ASCII by its letter range, any other first through a one-to-many
 * expansion table, then through a table of strided ranges. A code point that neither table matches
 * stays as it is.
 */
#include "workbook/CaseFolding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "workbook/CaseFoldingTable.h"

namespace tessary {

std::u32string CaseFolded(std::u32string_view text) {
  std::u32string folded;
  folded.reserve(text.size());
  for (const char32_t c : text) {
    if (c < 0x80) {
      folded += c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
      continue;
    }
    // The lookup needs kFoldExpansions sorted by from; the unused slots of to hold zero and are
    // skipped below.
    const auto expansion =
        std::lower_bound(std::begin(kFoldExpansions), std::end(kFoldExpansions), c,
                         [](const FoldExpansion& e, char32_t x) { return e.from < x; });
    if (expansion != std::end(kFoldExpansions) && expansion->from == c) {
      for (const char32_t to : expansion->to) {
        if (to != 0) folded += to;
      }
      continue;
    }
    // The ranges do not overlap: the one that may hold c is the first that ends at or after it.
    const auto range = std::lower_bound(std::begin(kFoldRanges), std::end(kFoldRanges), c,
                                        [](const FoldRange& r, char32_t x) { return r.last < x; });
    // A range folds only every stride-th point from its first: with stride 2, first and first+2
    // fold, but first+1 does not.
    if (range != std::end(kFoldRanges) && range->first <= c &&
        (c - range->first) % range->stride == 0) {
      // delta may be negative, so the sum is taken in 64 bits.
      folded += static_cast<char32_t>(static_cast<int64_t>(c) + range->delta);
    } else {
      folded += c;
    }
  }
  return folded;
}

}  // namespace tessary
