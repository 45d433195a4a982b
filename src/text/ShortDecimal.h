// Reading the weights of a grammar file, which are nearly all short plain
// decimals such as '12.3456', without the general number reader's work.
#pragma once

#include <string_view>

namespace tessary {

// When s is a short plain decimal (an optional sign, digits with at most one
// ".", nothing else, at most 7 significant digits after leading zeros and at
// most 10 after the point, not zero), sets *value to LeadingSingle(s) and
// returns true. Otherwise returns false and leaves *value alone. A decimal
// of at most eight bytes after its sign is read as one word.
bool ReadShortDecimal(std::string_view s, float* value);

// The same a byte at a time: the plain twin of the word's reading, which
// also reads the longer decimals.
bool ReadShortDecimalByBytes(std::string_view s, float* value);

}  // namespace tessary
