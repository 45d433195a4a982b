#include "output/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tessary {
namespace {

constexpr int kPrecision = 7;

// Writes the digits of d (no leading or trailing zeros) times 10^exponent,
// where d is read as d[0].d[1]d[2]..., the way printf's %G lays them out.
void LayOut(const char* d, int n, int exponent, const std::string& separator, std::string* out) {
  if (exponent < -4 || exponent >= kPrecision) {
    *out += d[0];
    if (n > 1) {
      *out += separator;
      out->append(d + 1, static_cast<size_t>(n - 1));
    }
    *out += 'E';
    *out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *out += '0';
    *out += std::to_string(magnitude);
  } else if (exponent < 0) {
    *out += '0';
    *out += separator;
    out->append(static_cast<size_t>(-exponent - 1), '0');
    out->append(d, static_cast<size_t>(n));
  } else {
    const int whole = exponent + 1;
    if (n <= whole) {
      out->append(d, static_cast<size_t>(n));
      out->append(static_cast<size_t>(whole - n), '0');
    } else {
      out->append(d, static_cast<size_t>(whole));
      *out += separator;
      out->append(d + whole, static_cast<size_t>(n - whole));
    }
  }
}

// The %.7G digits of a positive finite magnitude, taken from its shortest
// round-trip form when that form provably is what rounding the exact value
// to seven digits gives. Returns false when the slow, exact path is needed.
bool FastDigits(float magnitude, const std::string& separator, std::string* out) {
  char text[32];
  std::to_chars_result shortest =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  const char* e =
      static_cast<const char*>(std::memchr(text, 'e', static_cast<size_t>(shortest.ptr - text)));
  if (e == nullptr) return false;
  char digits[16];
  int n = 0;
  for (const char* c = text; c != e; ++c) {
    if (*c != '.') {
      if (n == kPrecision) return false;  // more than seven digits: rounding is needed
      digits[n++] = *c;
    }
  }
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), shortest.ptr, exponent);

  // The shortest form S lies within half a float step of the exact value x;
  // x rounds to S when it is nearer than half a unit of S's seventh digit.
  double s = 0;
  std::from_chars(text, shortest.ptr, s);
  const double x = magnitude;
  const double distance = std::fabs(x - s) + s * 4e-16;  // covers s's own rounding
  // Just below a power of ten, x has one exponent less and a finer seventh digit.
  const bool powerOfTen = n == 1 && digits[0] == '1';
  const double unit = std::pow(10.0, exponent - (kPrecision - 1) - (powerOfTen ? 1 : 0));
  if (!(distance < unit / 2)) return false;
  LayOut(digits, n, exponent, separator, out);
  return true;
}

void ExactDigits(float magnitude, const std::string& separator, std::string* out) {
  char digits[64];
  std::to_chars_result result =
      std::to_chars(digits, digits + sizeof digits, static_cast<double>(magnitude),
                    std::chars_format::general, kPrecision);
  for (const char* c = digits; c != result.ptr; ++c) {
    if (*c == '.') {
      *out += separator;
    } else {
      *out += *c == 'e' ? 'E' : *c;
    }
  }
}

}  // namespace

std::string NumberText(float value, const std::string& decimalSeparator) {
  std::string text;
  text.reserve(16 + decimalSeparator.size());
  text += std::signbit(value) && value != 0 ? '-' : ' ';  // -0 is written as 0
  const float magnitude = std::fabs(value);
  if (magnitude == 0) {
    text += '0';
  } else if (!FastDigits(magnitude, decimalSeparator, &text)) {
    ExactDigits(magnitude, decimalSeparator, &text);
  }
  text += ' ';
  return text;
}

std::string NumberText(int32_t value) {
  char text[16];
  char* p = text;
  if (value >= 0) *p++ = ' ';  // to_chars writes the minus sign itself
  p = std::to_chars(p, text + sizeof text - 1, value).ptr;
  *p++ = ' ';
  return std::string(text, static_cast<size_t>(p - text));
}

}  // namespace tessary
