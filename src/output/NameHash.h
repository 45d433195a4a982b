// The hash by which the constraint index finds a name: CRC32C of the name's
// bytes, eight at a time, spread over 64 bits. The processor's CRC32
// instruction computes it where there is one (chosen once per process, as
// the line scan's kit is), a table the same value elsewhere.
#pragma once

#include <cstdint>
#include <string_view>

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

}  // namespace tessary
