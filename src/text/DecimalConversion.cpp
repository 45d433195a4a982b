#include "text/DecimalConversion.h"

#include <locale.h>
#include <stdlib.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// A decimal in printf's "%e" form: its significant digits, the power of
// ten of the first, and its sign.
struct Scientific {
  bool negative = false;
  char digits[17] = {};
  int count = 0;
  int exponent = 0;
};

// value rounded to count significant digits (1 to 17), as the C library
// rounds: correctly, to the nearest.
Scientific Rounded(double value, int count) {
  const locale_t previous = uselocale(CLocale());
  char text[40];  // "-d.", 16 digits, "e-308"
  std::snprintf(text, sizeof text, "%.*e", count - 1, value);
  uselocale(previous);
  Scientific s;
  const char* p = text;
  s.negative = *p == '-';
  if (s.negative) ++p;
  for (; *p != 'e'; ++p) {
    if (*p != '.') s.digits[s.count++] = *p;
  }
  s.exponent = std::atoi(p + 1);
  return s;
}

// s in printf's "%e" form, without trailing zeros, at p; returns the byte
// after it. REQUIRES: room for kLongestShortestDecimal bytes.
char* Write(const Scientific& s, char* p) {
  int count = s.count;
  while (count > 1 && s.digits[count - 1] == '0') --count;
  if (s.negative) *p++ = '-';
  *p++ = s.digits[0];
  if (count > 1) {
    *p++ = '.';
    std::memcpy(p, s.digits + 1, static_cast<size_t>(count - 1));
    p += count - 1;
  }
  *p++ = 'e';
  *p++ = s.exponent < 0 ? '-' : '+';
  const int power = std::abs(s.exponent);
  if (power >= 100) *p++ = static_cast<char>('0' + power / 100);
  *p++ = static_cast<char>('0' + power / 10 % 10);
  *p++ = static_cast<char>('0' + power % 10);
  return p;
}

// The double that s reads as.
double ReadBack(const Scientific& s) {
  char text[kLongestShortestDecimal + 1];
  *Write(s, text) = '\0';
  return strtod_l(text, nullptr, CLocale());
}

bool ReadsBackAs(const Scientific& s, double value) {
  const double read = ReadBack(s);
  return std::memcmp(&read, &value, sizeof value) == 0;
}

// The next decimal above s in magnitude with as many digits.
Scientific NextAbove(Scientific s) {
  int i = s.count - 1;
  for (; i >= 0 && s.digits[i] == '9'; --i) s.digits[i] = '0';
  if (i >= 0) {
    ++s.digits[i];
  } else {  // 9.99 up to 1.00 times ten
    s.digits[0] = '1';
    ++s.exponent;
  }
  return s;
}

// The shortest decimal of value when it is an integer c over 10^k, with
// c below 2^50 and k at most 22, as most numbers of a table are: found
// without the C library, by trying k = 0, 1, ... in turn.
//
// Why it is the shortest, and the nearest. c / 10^k is one division of
// two doubles that are exact (c below 2^53, 10^k for k up to 22), rounded
// once, as the C library reads the decimal: so c reads back as value
// exactly when the quotient is value. A decimal of k places reads back
// only within half a gap between doubles of value, which times 10^k is
// at most value * 10^k * 2^-53, under 1/8 while that is below 2^50; the
// product below is within as much of value * 10^k. So when any integer
// over 10^k reads back, it is the one nearest to the product, the only
// one, and the first k with one gives the fewest digits.
bool FewDigits(double value, Scientific* s) {
  static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double magnitude = std::fabs(value);
  if (!(magnitude >= DBL_MIN)) return false;  // zero and the subnormals
  for (int k = 0; k <= 22; ++k) {
    const double scaled = magnitude * kPowers[k];
    if (scaled >= 0x1p50) return false;
    const double whole = std::nearbyint(scaled);
    if (whole == 0 || whole / kPowers[k] != magnitude) continue;
    char digits[17];
    int count = 0;
    for (auto c = static_cast<uint64_t>(whole); c != 0; c /= 10) {
      digits[count++] = static_cast<char>('0' + c % 10);
    }
    s->negative = std::signbit(value);
    s->count = count;
    for (int i = 0; i < count; ++i) s->digits[i] = digits[count - 1 - i];
    s->exponent = count - 1 - k;
    return true;
  }
  return false;
}

// The shortest decimal of value, found by rounding at a few lengths.
Scientific Shortest(double value) {
  Scientific few;
  if (FewDigits(value, &few)) return few;
  if (std::fabs(value) < DBL_MIN) {
    // Zero and the subnormals: the doubles are evenly spaced here, so when
    // any decimal of n digits reads back as value, the nearest one does.
    for (int count = 1;; ++count) {
      const Scientific s = Rounded(value, count);
      if (count == 17 || ReadsBackAs(s, value)) return s;
    }
  }
  // Any decimal of at most 15 digits in the normal range reads as a double
  // that rounds back to it at 15 digits (DBL_DIG): when one reads back as
  // value, the 15-digit rounding of value is it, with zeros after.
  const Scientific fifteen = Rounded(value, 15);
  if (ReadsBackAs(fifteen, value)) return fifteen;
  // None of fewer than 16 digits then: the nearest of 16 reads back as value
  // if any does, but for a power of two, whose next double below is half as
  // far as the one above: there the nearest may lie below, out of reach,
  // and the next above it within.
  const Scientific sixteen = Rounded(value, 16);
  if (ReadsBackAs(sixteen, value)) return sixteen;
  int power;
  if (std::frexp(std::fabs(value), &power) == 0.5 &&
      std::fabs(ReadBack(sixteen)) < std::fabs(value)) {
    const Scientific above = NextAbove(sixteen);
    if (ReadsBackAs(above, value)) return above;
  }
  // Half a step of 17 digits is less than half the gap to the nearer
  // neighbour of any normal double: its nearest 17 digits read back as it.
  return Rounded(value, 17);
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

std::to_chars_result WriteShortestDecimalPortably(char* first, char* last, double value) {
  char text[kLongestShortestDecimal];
  const size_t size = static_cast<size_t>(Write(Shortest(value), text) - text);
  if (size > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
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

std::to_chars_result WriteShortestDecimal(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::scientific);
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

std::to_chars_result WriteShortestDecimal(char* first, char* last, double value) {
  return WriteShortestDecimalPortably(first, last, value);
}

#endif

}  // namespace tessary
