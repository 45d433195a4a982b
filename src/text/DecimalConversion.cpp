#include "text/DecimalConversion.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

// libstdc++ and libc++ announce the floating-point conversions with this
// macro; a library without them (emscripten's libc++) leaves it undefined.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define TESSARY_STANDARD_FLOAT_CHARS 1
#else
#define TESSARY_STANDARD_FLOAT_CHARS 0
#endif

namespace tessary {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C locale, made once: strtod_l and the snprintf below then read and
// write "." whatever locale the program has set.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

double ToBinary(const char* text, double) { return strtod_l(text, nullptr, CLocale()); }
float ToBinary(const char* text, float) { return strtof_l(text, nullptr, CLocale()); }

// from_chars' rules on the end of the number and its range, around the C
// library's correctly rounding strtod and strtof, which would also take
// leading spaces, a "+", hexadecimal, "inf" and "nan": only the decimal
// form that from_chars reads is handed to them.
template <typename T>
std::from_chars_result ReadPortably(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  bool nonzero = false;
  size_t digits = 0;
  for (; p != last && IsDigit(*p); ++p, ++digits) nonzero = nonzero || *p != '0';
  if (p != last && *p == '.') {
    for (++p; p != last && IsDigit(*p); ++p, ++digits) nonzero = nonzero || *p != '0';
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent != last && IsDigit(*exponent)) {
      for (p = exponent; p != last && IsDigit(*p);) ++p;
    }
  }
  const std::string text(first, p);
  const T read = ToBinary(text.c_str(), T());
  if (std::isinf(read) || (read == 0 && nonzero)) return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc()};
}

}  // namespace

std::from_chars_result ReadDecimalPortably(const char* first, const char* last, double& value) {
  return ReadPortably(first, last, value);
}

std::from_chars_result ReadDecimalPortably(const char* first, const char* last, float& value) {
  return ReadPortably(first, last, value);
}

std::to_chars_result WriteDecimalPortably(char* first, char* last, double value, int precision) {
  // The C locale for this thread alone, while the digits are written.
  const locale_t previous = uselocale(CLocale());
  char text[512];  // %.<precision>g of any double, for any precision the callers use
  const int length = std::snprintf(text, sizeof text, "%.*g", precision, value);
  uselocale(previous);
  const size_t size = length < 0 ? sizeof text : static_cast<size_t>(length);
  if (size >= sizeof text || size > static_cast<size_t>(last - first)) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text, size);
  return {first + size, std::errc()};
}

#if TESSARY_STANDARD_FLOAT_CHARS

std::from_chars_result ReadDecimal(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

std::from_chars_result ReadDecimal(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

std::to_chars_result WriteDecimal(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::general, precision);
}

#else

std::from_chars_result ReadDecimal(const char* first, const char* last, double& value) {
  return ReadDecimalPortably(first, last, value);
}

std::from_chars_result ReadDecimal(const char* first, const char* last, float& value) {
  return ReadDecimalPortably(first, last, value);
}

std::to_chars_result WriteDecimal(char* first, char* last, double value, int precision) {
  return WriteDecimalPortably(first, last, value, precision);
}

#endif

}  // namespace tessary
