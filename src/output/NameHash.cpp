#include "output/NameHash.h"

#include <array>

namespace tessary {
namespace {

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

#if defined(__x86_64__)
TESSARY_CRC32 uint64_t InstructionNameHash(std::string_view name) {
  return NameHashWith(name, InstructionCrcStep);
}
#endif

}  // namespace

uint64_t PlainCrcStep(uint64_t crc, uint64_t word) {
  for (int byte = 0; byte < 8; ++byte) {
    crc = kCrcTable[(crc ^ word) & 0xFF] ^ (crc >> 8);
    word >>= 8;
  }
  return crc;
}

uint64_t PlainNameHash(std::string_view name) { return NameHashWith(name, PlainCrcStep); }

bool NameHashHasInstruction() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.2");
#else
  return false;
#endif
}

NameHashFunction ChooseNameHash() {
#if defined(__x86_64__)
  if (NameHashHasInstruction()) return InstructionNameHash;
#endif
  return PlainNameHash;
}

}  // namespace tessary
