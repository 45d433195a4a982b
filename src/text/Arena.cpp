#include "text/Arena.h"

#include <algorithm>
#include <utility>

namespace tessary {
namespace {

// Records are carved out of blocks of this size; a larger one gets its own.
constexpr size_t kBlockSize = size_t{1} << 20;

}  // namespace

Arena::Arena(Arena&& other) noexcept
    : alignment_(other.alignment_),
      blocks_(std::move(other.blocks_)),
      free_(std::exchange(other.free_, nullptr)),
      left_(std::exchange(other.left_, 0)) {
  other.blocks_.clear();
}

Arena& Arena::operator=(Arena&& other) noexcept {
  alignment_ = other.alignment_;
  blocks_ = std::move(other.blocks_);
  other.blocks_.clear();
  free_ = std::exchange(other.free_, nullptr);
  left_ = std::exchange(other.left_, 0);
  return *this;
}

char* Arena::AllocateInNewBlock(size_t size) {
  const size_t block = std::max(size, kBlockSize);
  blocks_.emplace_back(new char[block]);  // not zero-filled: every byte is written first
  free_ = blocks_.back().get() + size;
  left_ = block - size;
  return blocks_.back().get();
}

}  // namespace tessary
