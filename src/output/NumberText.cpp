#include "output/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "io/ShortCopy.h"
#include "text/DecimalConversion.h"

namespace tessary {
namespace {

constexpr int kPrecision = 7;
constexpr uint32_t kSevenDigits = 10000000;  // 10^7: one past the largest seven-digit count
constexpr uint32_t kSixDigits = 1000000;

using Wide = unsigned __int128;

// 5^k for k up to 55, the largest power of five below 2^128.
struct PowersOfFive {
  Wide value[56];
  constexpr PowersOfFive() : value() {
    value[0] = 1;
    for (int k = 1; k < 56; ++k) value[k] = value[k - 1] * 5;
  }
};
constexpr PowersOfFive kFive;

// The two digits of each number below 100, back to back.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the two digits of pair, below 100, at p.
void PutPair(char* p, uint32_t pair) { std::memcpy(p, kPairs + 2 * pair, 2); }

// Copies the size bytes at text, at most 32 of them, to p and returns the byte after them.
char* Put(char* p, const char* text, size_t size) {
  return CopyAtMost32(p, std::string_view(text, size));
}
// The separator is nearly always one byte; any other is copied as it is.
char* PutSeparator(char* p, std::string_view separator) {
  if (separator.size() == 1) {
    *p = separator[0];
    return p + 1;
  }
  if (!separator.empty()) std::memcpy(p, separator.data(), separator.size());
  return p + separator.size();
}
char* PutZeros(char* p, int count) {
  for (int i = 0; i < count; ++i) *p++ = '0';
  return p;
}

// Writes the digits of d (no leading or trailing zeros) times 10^exponent,
// where d is read as d[0].d[1]d[2]..., the way printf's %G lays them out, to
// p; returns the byte after them.
char* LayOut(const char* d, int n, int exponent, std::string_view separator, char* p) {
  if (exponent < -4 || exponent >= kPrecision) {
    *p++ = d[0];
    if (n > 1) {
      p = PutSeparator(p, separator);
      p = Put(p, d + 1, static_cast<size_t>(n - 1));
    }
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;  // at most 45
    *p++ = static_cast<char>('0' + magnitude / 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
  } else if (exponent < 0) {
    *p++ = '0';
    p = PutSeparator(p, separator);
    p = PutZeros(p, -exponent - 1);
    p = Put(p, d, static_cast<size_t>(n));
  } else {
    const int whole = exponent + 1;
    if (n <= whole) {
      p = Put(p, d, static_cast<size_t>(n));
      p = PutZeros(p, whole - n);
    } else {
      p = Put(p, d, static_cast<size_t>(whole));
      p = PutSeparator(p, separator);
      p = Put(p, d + whole, static_cast<size_t>(n - whole));
    }
  }
  return p;
}

// The whole part of mantissa * 2^binary * 10^k, exactly, and how the rest
// compares with one half (-1 below, 0 equal, 1 above). The product is a
// fraction whose numerator and denominator are made of powers of two and
// five, so nothing is rounded on the way: this works on the exact decimal
// value of the float. False when a part would not fit in 128 bits, which
// only values below 10^-38 need.
bool Scaled(uint32_t mantissa, int binary, int k, uint32_t* whole, int* rest) {
  const int shift = binary + k;  // mantissa * 2^binary * 10^k = mantissa * 5^k * 2^shift
  if (k >= 0 && k <= 16 && shift < 0 && shift > -64) {
    // The usual case, the same in 64 bits: 2^24 * 5^16 is below 2^62.
    const uint64_t product = uint64_t{mantissa} * static_cast<uint64_t>(kFive.value[k]);
    const int drop = -shift;  // 1 to 63
    const uint64_t half = uint64_t{1} << (drop - 1);
    const uint64_t remainder = product & ((half << 1) - 1);
    *whole = static_cast<uint32_t>(product >> drop);
    *rest = remainder < half ? -1 : remainder == half ? 0 : 1;
    return true;
  }
  Wide numerator = mantissa;
  if (k > 44) return false;  // 5^44 * 2^24 is below 2^128
  if (k >= 0) numerator *= kFive.value[k];
  if (shift >= 0) {
    if (shift > 103) return false;  // keeps 2^24 * 2^shift below 2^128
    numerator <<= shift;
  }
  if (k >= 0 && shift < 0) {
    // Over a power of two: the rest is the bits shifted out.
    if (-shift > 126) return false;
    const Wide half = Wide{1} << (-shift - 1);
    const Wide remainder = numerator & ((half << 1) - 1);
    *whole = static_cast<uint32_t>(numerator >> -shift);
    *rest = remainder < half ? -1 : remainder == half ? 0 : 1;
    return true;
  }
  if (k >= 0) {
    *whole = static_cast<uint32_t>(numerator);
    *rest = -1;  // an integer: nothing after it
    return true;
  }
  // Over a power of five, and of two for values with a binary exponent below
  // zero: -k is at most 39, as floats end below 10^39, and such values are
  // at least 10^7, so that the power of two is at most 2.
  if (shift < 0 && -shift > 8) return false;
  const Wide denominator = kFive.value[-k] << (shift < 0 ? -shift : 0);
  const Wide remainder = numerator % denominator;
  *whole = static_cast<uint32_t>(numerator / denominator);
  const Wide other = denominator - remainder;  // compares 2 * remainder with the denominator
  *rest = remainder < other ? -1 : remainder == other ? 0 : 1;
  return true;
}

// The %.7G digits of a positive finite magnitude: the exact value scaled to
// seven whole digits and rounded once, to nearest with ties to even, as
// printf rounds, written to *p, which moves past them. Returns false, with
// nothing written, when the slow path is needed.
bool FastDigits(float magnitude, std::string_view separator, char** p) {
  uint32_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const uint32_t field = bits >> 23;
  const uint32_t fraction = bits & 0x7FFFFF;
  const uint32_t mantissa = field == 0 ? fraction : fraction | 0x800000;
  const int binary = field == 0 ? -149 : static_cast<int>(field) - 150;
  // The power of two at or below the value, and from it the power of ten,
  // exact or one too small: log10(2) is just above 1233 / 4096.
  const int log2 = binary + 31 - __builtin_clz(mantissa);
  int exponent = log2 >= 0 ? (log2 * 1233) >> 12 : -((-log2 * 1233 + 4095) >> 12);
  uint32_t whole = 0;
  int rest = 0;
  // Ends: each step moves the scale one power of ten toward [10^6, 10^7),
  // and the first guess is at most one off.
  while (true) {
    if (!Scaled(mantissa, binary, kPrecision - 1 - exponent, &whole, &rest)) return false;
    if (whole >= kSevenDigits) {
      ++exponent;
    } else if (whole < kSixDigits) {
      --exponent;
    } else {
      break;
    }
  }
  if (rest > 0 || (rest == 0 && (whole & 1) != 0)) ++whole;
  if (whole == kSevenDigits) {  // 9999999.5 and the like: one digit more
    whole = kSixDigits;
    ++exponent;
  }
  // Seven digits: one, then three pairs.
  char digits[kPrecision];
  const uint32_t high = whole / 10000;  // 100 to 999
  const uint32_t low = whole % 10000;
  digits[0] = static_cast<char>('0' + high / 100);
  PutPair(digits + 1, high % 100);
  PutPair(digits + 3, low / 100);
  PutPair(digits + 5, low % 100);
  int n = kPrecision;
  while (n > 1 && digits[n - 1] == '0') --n;
  *p = LayOut(digits, n, exponent, separator, *p);
  return true;
}

// The %.7G digits by the exact conversion (WriteDecimal), written to p;
// returns the byte after them.
char* ExactDigits(float magnitude, std::string_view separator, char* p) {
  char digits[64];
  std::to_chars_result result =
      WriteDecimal(digits, digits + sizeof digits, static_cast<double>(magnitude), kPrecision);
  for (const char* c = digits; c != result.ptr; ++c) {
    if (*c == '.') {
      p = PutSeparator(p, separator);
    } else {
      *p++ = *c == 'e' ? 'E' : *c;
    }
  }
  return p;
}

}  // namespace

char* WriteNumberText(float value, std::string_view decimalSeparator, char* to) {
  char* p = to;
  *p++ = std::signbit(value) && value != 0 ? '-' : ' ';  // -0 is written as 0
  const float magnitude = std::fabs(value);
  if (magnitude == 0) {
    *p++ = '0';
  } else if (!FastDigits(magnitude, decimalSeparator, &p)) {
    p = ExactDigits(magnitude, decimalSeparator, p);
  }
  *p++ = ' ';
  return p;
}

std::string NumberText(float value, const std::string& decimalSeparator) {
  // Made on the stack for any usual separator.
  const size_t longest = kLongestFloatText + decimalSeparator.size();
  char onStack[40];
  std::unique_ptr<char[]> onHeap;
  char* text = onStack;
  if (longest > sizeof onStack) {
    onHeap.reset(new char[longest]);
    text = onHeap.get();
  }
  const char* end = WriteNumberText(value, decimalSeparator, text);
  return std::string(text, static_cast<size_t>(end - text));
}

char* WriteNumberText(int32_t value, char* to) {
  *to++ = value < 0 ? '-' : ' ';
  // In unsigned arithmetic, where the magnitude of INT32_MIN fits.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[10];
  char* first = digits + sizeof digits;  // from the last pair back to the first
  for (; magnitude >= 100; magnitude /= 100) {
    first -= 2;
    PutPair(first, magnitude % 100);
  }
  if (magnitude >= 10) {
    first -= 2;
    PutPair(first, magnitude);
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  to = Put(to, first, static_cast<size_t>(digits + sizeof digits - first));
  *to++ = ' ';
  return to;
}

std::string NumberText(int32_t value) {
  // Larger than the text needs: the compiler cannot tell that the copy of
  // the digits writes only as many bytes as there are.
  char text[32];
  const char* end = WriteNumberText(value, text);
  return std::string(text, static_cast<size_t>(end - text));
}

}  // namespace tessary
