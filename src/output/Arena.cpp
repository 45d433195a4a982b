#include "output/Arena.h"

#include <algorithm>

namespace tessary {
namespace {

// Records are carved out of blocks of this size; a larger one gets its own.
constexpr size_t kBlockSize = size_t{1} << 20;

}  // namespace

char* Arena::Allocate(size_t size) {
  // Blocks start aligned and every size is rounded up to the alignment, so
  // the next free byte stays aligned.
  size = (size + alignment_ - 1) & ~(alignment_ - 1);
  if (size > left_) {
    const size_t block = std::max(size, kBlockSize);
    blocks_.emplace_back(new char[block]);  // not zero-filled: every byte is written first
    free_ = blocks_.back().get();
    left_ = block;
  }
  char* bytes = free_;
  free_ += size;
  left_ -= size;
  return bytes;
}

}  // namespace tessary
