// The TABs that line the learner's columns up under their headings, whatever
// the width of each annotation line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessary {

// TABs that bring a line of tabs TABs out to maxTabs, and extra more. Never
// fewer than extra, so a row keeps the TAB before its weight whatever the width.
inline size_t Padding(int32_t maxTabs, int64_t tabs, int32_t extra) {
  const int64_t count = static_cast<int64_t>(maxTabs) - tabs + extra;
  return static_cast<size_t>(count > extra ? count : extra);
}

}  // namespace tessary
