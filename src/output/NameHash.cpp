#include "output/NameHash.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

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

// Eight bytes a step: names are short and every annotation line looks one up.
// The last step loads the last eight bytes, overlapping the one before, and a
// name shorter than eight bytes is loaded in two overlapping halves: fixed-size
// loads that never read outside the name. step(crc, word) adds a word to the
// CRC; the name's length starts it, so that the overlaps cannot make two
// names of different lengths alike. The 32-bit CRC is then spread over 64
// bits (the index takes the slot from the low bits, a tag from the high).
// Always inlined, so that the CRC32 instruction's step is compiled into the
// caller that may use it.
template <typename Step>
__attribute__((always_inline)) inline uint64_t Hash(std::string_view name, Step step) {
  const char* p = name.data();
  const size_t size = name.size();
  uint32_t crc = static_cast<uint32_t>(size);
  if (size >= 8) {
    for (const char* last = p + size - 8; p < last; p += 8) crc = step(crc, Load8(p));
    crc = step(crc, Load8(name.data() + size - 8));
  } else if (size >= 4) {
    crc = step(crc, Load4(p) | Load4(p + size - 4) << 32);
  } else if (size > 0) {
    crc = step(crc, static_cast<uint8_t>(p[0]) |
                        static_cast<uint64_t>(static_cast<uint8_t>(p[size / 2])) << 8 |
                        static_cast<uint64_t>(static_cast<uint8_t>(p[size - 1])) << 16);
  }
  return (crc | static_cast<uint64_t>(crc) << 32) * 0x9E3779B97F4A7C15ull;
}

// CRC32C (Castagnoli, bits reflected, no inversion), a byte at a time: what
// the CRC32 instruction computes for each byte of its operand, lowest first.
constexpr std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0x82F63B78u : crc >> 1;
    table[byte] = crc;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = CrcTable();

uint32_t PlainStep(uint32_t crc, uint64_t word) {
  for (int byte = 0; byte < 8; ++byte) {
    crc = kCrcTable[(crc ^ word) & 0xFF] ^ (crc >> 8);
    word >>= 8;
  }
  return crc;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"), always_inline)) inline uint32_t InstructionStep(uint32_t crc,
                                                                                 uint64_t word) {
  return static_cast<uint32_t>(_mm_crc32_u64(crc, word));
}

__attribute__((target("sse4.2"))) uint64_t InstructionNameHash(std::string_view name) {
  return Hash(name, InstructionStep);
}
#endif

}  // namespace

uint64_t PlainNameHash(std::string_view name) { return Hash(name, PlainStep); }

NameHashFunction ChooseNameHash() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("sse4.2")) return InstructionNameHash;
#endif
  return PlainNameHash;
}

}  // namespace tessary
