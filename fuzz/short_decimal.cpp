// The grammar weights' short-decimal reader over arbitrary bytes: it takes
// what its byte-at-a-time twin takes, and whatever it takes, it reads to the
// same bits as the twin and as the general number reader.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "text/ShortDecimal.h"
#include "text/TextRules.h"

using namespace tessary;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  float fast = 0, twin = 0;
  const bool taken = ReadShortDecimal(text, &fast);
  if (taken != ReadShortDecimalByBytes(text, &twin)) std::abort();
  if (!taken) return 0;
  if (std::memcmp(&fast, &twin, sizeof fast) != 0) std::abort();
  const float slow = LeadingSingle(text);
  if (std::memcmp(&fast, &slow, sizeof fast) != 0) std::abort();
  return 0;
}
