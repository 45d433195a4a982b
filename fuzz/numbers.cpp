// LeadingNumber on arbitrary text, and NumberText on arbitrary single-precision
// values: the written text reads back as the value rounded to seven
// significant digits, which is all that seven digits can hold.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/NumberText.h"
#include "text/TextRules.h"

using namespace tessary;

namespace {

// The exact value of v rounded to seven significant digits, as the nearest double.
double RoundedToSevenDigits(float v) {
  char text[64];
  std::to_chars_result written = std::to_chars(text, text + sizeof text, static_cast<double>(v),
                                               std::chars_format::scientific, 6);
  double rounded = 0;
  std::from_chars(text, written.ptr, rounded);
  return rounded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (std::isnan(LeadingNumber(text))) std::abort();

  if (size < sizeof(float)) return 0;
  float v;
  std::memcpy(&v, data, sizeof v);
  if (!std::isfinite(v)) return 0;

  const std::string written = NumberText(v, ".");
  if (written.size() < 3 || written.back() != ' ' || (written[0] != ' ' && written[0] != '-')) {
    std::abort();
  }
  if (LeadingNumber(written) != RoundedToSevenDigits(v)) std::abort();
  // A zero-or-positive value starts with a space, a negative one with its sign.
  if ((written[0] == '-') != (v < 0)) std::abort();

  std::string comma = written;
  for (char& c : comma) c = c == '.' ? ',' : c;
  if (NumberText(v, ",") != comma) std::abort();
  return 0;
}
