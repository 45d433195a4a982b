// LeadingNumber on arbitrary text, and NumberText on arbitrary single-precision
// values: the written text reads back as the value rounded to seven
// significant digits, which is all that seven digits can hold. Numbers with
// long mantissas and exponents read as the C library's strtod and strtof
// read the same number. The double of the first eight bytes gets the same
// fewest digits from the standard library as from the C library alone, and
// its cell's text reads back as it.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/NumberText.h"
#include "text/DecimalConversion.h"
#include "text/TextRules.h"
#include "workbook/CellNumber.h"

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

// The input with every '#' and the byte after it replaced by that many
// times 1024 zeros, so that short inputs stand for very long numbers.
std::string Expanded(std::string_view input) {
  std::string text;
  for (size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '#' && i + 1 < input.size()) {
      text.append(static_cast<unsigned char>(input[++i]) * size_t{1024}, '0');
    } else {
      text += input[i];
    }
  }
  return text;
}

// The number at the start of text as strtod reads it: written independently
// of the reader under test, from the rules alone.
std::string ReferenceText(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') kept += c;
  }
  size_t i = 0;
  std::string out;
  if (i < kept.size() && (kept[i] == '+' || kept[i] == '-')) out += kept[i++];
  bool digits = false, point = false;
  for (; i < kept.size(); ++i) {
    if (kept[i] >= '0' && kept[i] <= '9') {
      digits = true;
    } else if (kept[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    out += kept[i];
  }
  if (!digits) return "0";
  if (i < kept.size() && std::string_view("eEdD").find(kept[i]) != std::string_view::npos) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < kept.size() && (kept[j] == '+' || kept[j] == '-')) exponent += kept[j++];
    const size_t first = j;
    while (j < kept.size() && kept[j] >= '0' && kept[j] <= '9') exponent += kept[j++];
    if (j > first) out += exponent;
  }
  return out;
}

bool SameValue(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (std::isnan(LeadingNumber(text))) std::abort();

  const std::string expanded = Expanded(text);
  const std::string reference = ReferenceText(expanded);
  if (!SameValue(LeadingNumber(expanded), std::strtod(reference.c_str(), nullptr))) std::abort();
  if (!SameValue(LeadingSingle(expanded), std::strtof(reference.c_str(), nullptr))) std::abort();

  if (size >= sizeof(double)) {
    double d;
    std::memcpy(&d, data, sizeof d);
    if (std::isfinite(d)) {
      char standard[kLongestShortestDecimal], portable[kLongestShortestDecimal];
      const char* a = WriteShortestDecimal(standard, standard + sizeof standard, d).ptr;
      const char* b = WriteShortestDecimalPortably(portable, portable + sizeof portable, d).ptr;
      if (std::string_view(standard, static_cast<size_t>(a - standard)) !=
          std::string_view(portable, static_cast<size_t>(b - portable))) {
        std::abort();
      }
      char cell[kLongestCellNumber + 1];
      *WriteCellNumber(d, cell) = '\0';
      if (!SameValue(std::strtod(cell, nullptr), d)) std::abort();
    }
  }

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
