// The grammar weights' short-decimal reader over arbitrary bytes: whatever it
// takes, it reads to the same bits as the general number reader.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "text/ShortDecimal.h"
#include "text/TextRules.h"

using namespace tessary;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  float fast = 0;
  if (!ReadShortDecimal(text, &fast)) return 0;
  const float slow = LeadingSingle(text);
  if (std::memcmp(&fast, &slow, sizeof fast) != 0) std::abort();
  return 0;
}
