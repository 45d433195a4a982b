/*
 * Writes a double as a cell number, starting from its shortest scientific form. Exponents from -4
 * to 15 are spelled out in plain decimal; any other keeps the scientific form, with 'E' in place
 * of 'e'.
 */
#include "workbook/CellNumber.h"

#include <cstring>

#include "text/DecimalConversion.h"

namespace tessary {
namespace {

char* Put(char* to, const char* from, size_t size) {
  std::memcpy(to, from, size);
  return to + size;
}

char* PutZeros(char* to, size_t count) {
  std::memset(to, '0', count);
  return to + count;
}

}  // namespace

char* WriteCellNumber(double value, char* to) {
  char text[kLongestShortestDecimal];
  const char* const end = WriteShortestDecimal(text, text + sizeof text, value).ptr;
  const size_t size = static_cast<size_t>(end - text);
  const size_t mantissa = static_cast<size_t>(
      static_cast<const char*>(std::memchr(text, 'e', size)) - text);  // "-d.ddd"
  int exponent = 0;  // after the 'e' and its sign, two or three digits
  for (size_t at = mantissa + 2; at < size; ++at) exponent = 10 * exponent + (text[at] - '0');
  if (text[mantissa + 1] == '-') exponent = -exponent;
  char* p = to;
  // For example, 1.5e-05 gives "1.5E-05". Each path returns one past the last character written,
  // and none writes a terminator.
  if (exponent < -4 || exponent >= 16) {
    p = Put(p, text, mantissa);
    *p++ = 'E';
    return Put(p, text + mantissa + 1, size - mantissa - 1);
  }
  // The sign, then the digits without their point.
  size_t at = 0;
  if (text[0] == '-') *p++ = text[at++];
  // Seventeen places are enough, because a shortest round-trip double has at most 17 significant
  // digits.
  char digits[17];
  size_t count = 0;
  for (; at < mantissa; ++at) {
    if (text[at] != '.') digits[count++] = text[at];
  }
  if (exponent < 0) {
    // For example, 1.25e-03 gives "0.00125": two zeros, one fewer than the exponent's magnitude,
    // then the digits.
    p = Put(p, "0.", 2);
    p = PutZeros(p, static_cast<size_t>(-exponent - 1));
    return Put(p, digits, count);
  }
  const size_t whole = static_cast<size_t>(exponent) + 1;  // digits before the point
  // For example, 1.5e+02 gives "150", padded with zeros to three whole digits, and 1.2345e+02
  // gives "123.45".
  if (count <= whole) return PutZeros(Put(p, digits, count), whole - count);
  p = Put(p, digits, whole);
  *p++ = '.';
  return Put(p, digits + whole, count - whole);
}

}  // namespace tessary
