#include "output/NameHash.h"

#include <cstring>

namespace tessary {
namespace {

uint64_t Load8(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}
uint64_t Load4(const char* p) {
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

}  // namespace

// Eight bytes a step: names are short and every annotation line looks one up.
// The last step loads the last eight bytes, overlapping the one before, and a
// name shorter than eight bytes is loaded in two overlapping halves: fixed-size
// loads that never read outside the name.
uint64_t NameHash(std::string_view name) {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
  const char* p = name.data();
  const size_t size = name.size();
  uint64_t tail;
  if (size >= 8) {
    for (const char* last = p + size - 8; p < last; p += 8) {
      hash = (hash ^ Load8(p)) * 0xFF51AFD7ED558CCDull;
      hash ^= hash >> 32;
    }
    tail = Load8(name.data() + size - 8);
  } else if (size >= 4) {
    tail = Load4(p) | Load4(p + size - 4) << 32;
  } else {
    tail = size == 0 ? 0
                     : static_cast<uint8_t>(p[0]) |
                           static_cast<uint64_t>(static_cast<uint8_t>(p[size / 2])) << 8 |
                           static_cast<uint64_t>(static_cast<uint8_t>(p[size - 1])) << 16;
  }
  hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 29);
}

}  // namespace tessary
