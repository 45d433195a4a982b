// The hash by which the constraint index finds a name.
#pragma once

#include <cstdint>
#include <string_view>

namespace tessary {

// A 64-bit hash of name's bytes; equal names give equal hashes.
uint64_t NameHash(std::string_view name);

}  // namespace tessary
