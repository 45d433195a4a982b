// Memory for many small records that all live as long as their owner: carved
// out of large blocks, freed all at once.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tessary {

class Arena {
 public:
  // Every allocation is aligned for alignment: a power of two no larger than
  // the alignment of new char[].
  explicit Arena(size_t alignment) : alignment_(alignment) {}
  // The blocks move with the arena, so what it gave out stays valid; the
  // arena moved from is left empty.
  Arena(Arena&& other) noexcept;
  Arena& operator=(Arena&& other) noexcept;

  // size bytes, uninitialised, valid until the arena goes. Throws std::bad_alloc.
  char* Allocate(size_t size) {
    // Blocks start aligned and every size is rounded up to the alignment, so
    // the next free byte stays aligned.
    size = (size + alignment_ - 1) & ~(alignment_ - 1);
    if (size > left_) return AllocateInNewBlock(size);
    char* bytes = free_;
    free_ += size;
    left_ -= size;
    return bytes;
  }

 private:
  char* AllocateInNewBlock(size_t size);

  size_t alignment_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  size_t left_ = 0;
};

}  // namespace tessary
