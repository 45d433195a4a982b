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
  std::string_view::size_type first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string_view();
  std::string_view::size_type last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

namespace {

bool IsIgnoredInNumber(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the number's parts into canonical text that std::from_chars accepts.
// Also reports the decimal magnitude of the mantissa's first significant digit,
// which decides between infinity and zero when from_chars finds the value out
// of range.
struct Scanned {
  std::string text;
  bool negative = false;
  bool anyDigit = false;
  bool nonZero = false;
  long long magnitude = 0;  // position of the first significant digit relative to the point
};

Scanned Scan(std::string_view s) {
  Scanned out;
  std::string::size_type i = 0;
  auto peek = [&](std::string::size_type& at) -> int {
    while (at < s.size() && IsIgnoredInNumber(s[at])) ++at;
    return at < s.size() ? static_cast<unsigned char>(s[at]) : -1;
  };
  int c = peek(i);
  if (c == '+' || c == '-') {
    out.negative = c == '-';
    ++i;
  }
  long long integerDigits = 0;
  long long leadingFractionZeros = 0;
  bool seenPoint = false;
  while (true) {
    c = peek(i);
    if (c >= 0 && IsDigit(static_cast<char>(c))) {
      out.anyDigit = true;
      if (c != '0' && !out.nonZero) {
        out.nonZero = true;
      } else if (!out.nonZero && seenPoint) {
        ++leadingFractionZeros;
      }
      if (out.nonZero && !seenPoint) ++integerDigits;
      // Leading zeros add nothing and would only make the text long.
      if (out.nonZero || seenPoint) out.text += static_cast<char>(c);
      ++i;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      if (out.text.empty()) out.text += '0';
      out.text += '.';
      ++i;
    } else {
      break;
    }
  }
  if (!out.anyDigit) return out;
  if (out.text.empty() || out.text[0] == '.') out.text.insert(0, "0");
  out.magnitude = out.nonZero ? (integerDigits > 0 ? integerDigits : -leadingFractionZeros) : 0;

  // Optional exponent: only taken when at least one digit follows.
  std::string::size_type at = i;
  c = peek(at);
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    ++at;
    bool expNegative = false;
    c = peek(at);
    if (c == '+' || c == '-') {
      expNegative = c == '-';
      ++at;
    }
    c = peek(at);
    if (c >= 0 && IsDigit(static_cast<char>(c))) {
      // Saturate: any exponent this large is out of range whatever the mantissa.
      long long exponent = 0;
      while ((c = peek(at)) >= 0 && IsDigit(static_cast<char>(c))) {
        if (exponent < 100000) exponent = exponent * 10 + (c - '0');
        ++at;
      }
      if (expNegative) exponent = -exponent;
      out.magnitude += exponent;
      out.text += 'e';
      out.text += std::to_string(exponent);
    }
  }
  return out;
}

}  // namespace

double LeadingNumber(std::string_view s) {
  Scanned scanned = Scan(s);
  if (!scanned.anyDigit) return 0.0;
  double value = 0.0;
  const char* first = scanned.text.data();
  const char* last = first + scanned.text.size();
  std::from_chars_result result = std::from_chars(first, last, value);
  if (result.ec == std::errc::result_out_of_range) {
    value = scanned.magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return scanned.negative ? -value : value;
}

}  // namespace tessary
