// The hash by which the constraint index finds a name: CRC32C of the name's
// bytes, eight at a time, spread over 64 bits. The processor's CRC32
// instruction computes it where there is one (chosen once per process, as
// the line scan's kit is), a table the same value elsewhere.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace tessary {

using NameHashFunction = uint64_t (*)(std::string_view name);

// The fastest way to compute the hash that this processor has.
NameHashFunction ChooseNameHash();

// A 64-bit hash of name's bytes; equal names give equal hashes, and every
// processor gives the same hash for the same name.
inline uint64_t NameHash(std::string_view name) {
  static const NameHashFunction hash = ChooseNameHash();
  return hash(name);
}

// NameHash without the CRC32 instruction: its plain twin, which tests
// compare it with.
uint64_t PlainNameHash(std::string_view name);

// True when NameHash uses the CRC32 instruction, so that a loop compiled for
// it (TESSARY_CRC32) may compute the hash inline with InstructionCrcStep.
bool NameHashHasInstruction();

// Adds the eight bytes of word to a CRC32C (in the low 32 bits of crc), a
// table lookup a byte.
uint64_t PlainCrcStep(uint64_t crc, uint64_t word);

#if defined(__x86_64__)
#define TESSARY_CRC32 __attribute__((target("sse4.2")))
// PlainCrcStep in one instruction. REQUIRES: NameHashHasInstruction().
TESSARY_CRC32 __attribute__((always_inline)) inline uint64_t InstructionCrcStep(uint64_t crc,
                                                                                uint64_t word) {
  return _mm_crc32_u64(crc, word);
}
#endif

// NameHash computed with step, PlainCrcStep or InstructionCrcStep: both give
// the same hash. Always inlined, so that the instruction's step is compiled
// into a caller that may use it.
//
// Eight bytes a step: names are short and every annotation line looks one up.
// The last step loads the last eight bytes, overlapping the one before, and a
// name shorter than eight bytes is loaded in two overlapping halves: fixed-size
// loads that never read outside the name. The name's length starts the CRC,
// so that the overlaps cannot make two names of different lengths alike. The
// 32-bit CRC is then spread over 64 bits by an odd multiplier (the index
// takes the slot from the low bits, which mix the CRC's low bits one to one,
// and a tag from the high).
template <typename Step>
__attribute__((always_inline)) inline uint64_t NameHashWith(std::string_view name, Step step) {
  const auto load8 = [](const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  };
  const auto load4 = [](const char* p) {
    uint32_t word;
    std::memcpy(&word, p, 4);
    return static_cast<uint64_t>(word);
  };
  const char* p = name.data();
  const size_t size = name.size();
  uint64_t crc = size & UINT32_MAX;  // held in 64 bits, as the instruction takes it
  if (size >= 8) {
    const char* last = p + size - 8;
    // Two steps a turn: the CRC's chain is the same, with half the turns.
    for (; last - p > 8; p += 16) crc = step(step(crc, load8(p)), load8(p + 8));
    if (p < last) crc = step(crc, load8(p));
    crc = step(crc, load8(last));
  } else if (size >= 4) {
    crc = step(crc, load4(p) | load4(p + size - 4) << 32);
  } else if (size > 0) {
    crc = step(crc, static_cast<uint8_t>(p[0]) |
                        static_cast<uint64_t>(static_cast<uint8_t>(p[size / 2])) << 8 |
                        static_cast<uint64_t>(static_cast<uint8_t>(p[size - 1])) << 16);
  }
  return crc * 0x9E3779B97F4A7C15ull;
}

}  // namespace tessary
