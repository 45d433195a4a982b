#include "text/TextRules.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace tessary {

std::string_view FirstField(std::string_view s) {
  std::string_view::size_type tab = s.find('\t');
  return tab == std::string_view::npos ? s : s.substr(0, tab);
}

std::string_view AfterFirstTab(std::string_view s) {
  std::string_view::size_type tab = s.find('\t');
  return tab == std::string_view::npos ? std::string_view() : s.substr(tab + 1);
}

int32_t NumberOfTabs(std::string_view MyString) {
  // Counts in blocks with a byte-wide tally, which the compiler turns into
  // vector compares; this runs for every annotation line, twice.
  const char* p = MyString.data();
  size_t left = MyString.size();
  int32_t total = 0;
  while (left > 0) {
    const size_t block = left < 255 ? left : 255;
    uint8_t tally = 0;
    for (size_t i = 0; i < block; ++i) tally += p[i] == '\t';
    total += tally;
    p += block;
    left -= block;
  }
  return total;
}

std::string_view Trim(std::string_view s) {
  // Most texts neither start nor end with a SPACE: those come back at once.
  if (s.empty() || (s.front() != ' ' && s.back() != ' ')) return s;
  std::string_view::size_type first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string_view();
  std::string_view::size_type last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

namespace {

bool IsIgnoredInNumber(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Enough significant digits to decide the rounding of any double: the exact
// value of a rounding boundary has at most 767. Digits further on only tell
// whether the value lies above the kept ones, which one nonzero digit says.
constexpr size_t kKeptDigits = 800;
// Far beyond any double's exponent, and small enough that adding a position
// within a file never overflows.
constexpr long long kExponentLimit = 1000000000000000000 / 10;

// The number read as 0.digits times ten to the power exponent, digits
// without leading or trailing zeros (empty for zero).
struct Decimal {
  bool negative = false;
  bool anyDigit = false;
  std::string digits;
  long long exponent = 0;
};

Decimal Scan(std::string_view s) {
  Decimal out;
  size_t i = 0;
  auto peek = [&](size_t& at) -> int {
    while (at < s.size() && IsIgnoredInNumber(s[at])) ++at;
    return at < s.size() ? static_cast<unsigned char>(s[at]) : -1;
  };
  int c = peek(i);
  if (c == '+' || c == '-') {
    out.negative = c == '-';
    ++i;
  }
  bool seenPoint = false;
  bool dropped = false;        // a nonzero digit beyond the kept ones
  long long pendingZeros = 0;  // zeros after the last nonzero digit, kept only if one follows
  while (true) {
    c = peek(i);
    if (c >= 0 && IsDigit(static_cast<char>(c))) {
      out.anyDigit = true;
      const bool significant = !out.digits.empty() || c != '0';
      if (significant && !seenPoint) ++out.exponent;
      if (!significant && seenPoint) --out.exponent;
      if (significant) {
        if (c == '0') {
          ++pendingZeros;
        } else {
          for (; pendingZeros > 0 && out.digits.size() < kKeptDigits; --pendingZeros) {
            out.digits += '0';
          }
          if (out.digits.size() < kKeptDigits) {
            out.digits += static_cast<char>(c);
          } else {
            dropped = true;
          }
          pendingZeros = 0;
        }
      }
      ++i;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      ++i;
    } else {
      break;
    }
  }
  if (dropped) out.digits += '1';
  if (!out.anyDigit) return out;

  // Optional exponent: only taken when at least one digit follows.
  size_t at = i;
  c = peek(at);
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    ++at;
    bool negative = false;
    c = peek(at);
    if (c == '+' || c == '-') {
      negative = c == '-';
      ++at;
    }
    c = peek(at);
    if (c >= 0 && IsDigit(static_cast<char>(c))) {
      // Saturates: beyond the limit, the value is out of range whatever the mantissa.
      long long exponent = 0;
      while ((c = peek(at)) >= 0 && IsDigit(static_cast<char>(c))) {
        if (exponent < kExponentLimit) exponent = exponent * 10 + (c - '0');
        ++at;
      }
      out.exponent += negative ? -exponent : exponent;
    }
  }
  return out;
}

// The decimal rounded to the nearest T, infinities beyond T's range.
template <typename T>
T Rounded(const Decimal& decimal) {
  T value = 0;
  if (decimal.digits.empty() || decimal.exponent < -400) {
    value = 0;
  } else if (decimal.exponent > 400) {
    value = std::numeric_limits<T>::infinity();
  } else {
    const std::string text = "0." + decimal.digits + "e" + std::to_string(decimal.exponent);
    std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
      value = decimal.exponent > 0 ? std::numeric_limits<T>::infinity() : 0;
    }
  }
  return decimal.negative ? -value : value;
}

}  // namespace

double LeadingNumber(std::string_view s) {
  const Decimal decimal = Scan(s);
  return decimal.anyDigit ? Rounded<double>(decimal) : 0.0;
}

float LeadingSingle(std::string_view s) {
  const Decimal decimal = Scan(s);
  return decimal.anyDigit ? Rounded<float>(decimal) : 0.0f;
}

}  // namespace tessary
