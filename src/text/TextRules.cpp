#include "text/TextRules.h"

#include <limits>
#include <string>

#include "text/DecimalConversion.h"

namespace tessary {

int32_t NumberOfTabs(std::string_view MyString) {
  // Counts in blocks with a byte-wide tally, which the compiler turns into
  // vector compares; this runs for every annotation line, twice.
  const char* p = MyString.data();
  size_t left = MyString.size();
  int32_t total = 0;
  while (left > 0) {
    const size_t block = left < 255 ? left : 255;
    uint8_t tally = 0;
    for (size_t i = 0; i < block; ++i) tally = static_cast<uint8_t>(tally + (p[i] == '\t'));
    total += tally;
    p += block;
    left -= block;
  }
  return total;
}

std::string_view TrimSpaces(std::string_view s) {
  std::string_view::size_type first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string_view();
  std::string_view::size_type last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

namespace {

bool IsIgnoredInNumber(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Far beyond any exponent a number in range can need, and small enough that
// one more digit still fits.
constexpr long long kExponentLimit = 1000000000000000000 / 10;

// Whether number (digits with at most one ".", then perhaps an exponent),
// which from_chars found beyond the range of a type, is too large for it
// rather than too small: whether, once the exponent has moved it, its first
// nonzero digit stands before the point. Out of range, the number is not zero.
bool BeyondLargest(std::string_view number) {
  size_t i = 0;
  long long place = 0;  // the first nonzero digit's power of ten, plus one
  bool point = false;
  bool nonzero = false;
  for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
    if (number[i] == '.') {
      point = true;
    } else {
      nonzero = nonzero || number[i] != '0';
      if (nonzero != point) place += nonzero ? 1 : -1;
    }
  }
  long long exponent = 0;
  bool negative = false;
  if (i < number.size()) {  // the exponent, which from_chars takes only with its digits
    ++i;
    negative = number[i] == '-';
    if (!IsDigit(number[i])) ++i;
    // Saturates: far beyond any count of digits, so that only its sign counts then.
    for (; i < number.size(); ++i) {
      if (exponent < kExponentLimit) exponent = exponent * 10 + (number[i] - '0');
    }
  }
  return place + (negative ? -exponent : exponent) > 0;
}

// The number at the start of s read as from_chars reads it, after the
// removal of every SPACE, TAB and LF and with D for e: from_chars then
// rounds the exact decimal value once, however long its digits are.
template <typename T>
T Leading(std::string_view s) {
  std::string text;
  text.reserve(s.size());
  for (char c : s) {
    if (!IsIgnoredInNumber(c)) text += c == 'd' || c == 'D' ? 'e' : c;
  }
  const bool negative = !text.empty() && text[0] == '-';
  const char* first = text.data() + (!text.empty() && (text[0] == '+' || text[0] == '-'));
  const char* last = text.data() + text.size();
  // from_chars would also take a second sign, "inf" and "nan".
  if (first == last || !(IsDigit(*first) || *first == '.')) return 0;
  T value = 0;
  const std::from_chars_result result = ReadDecimal(first, last, value);
  if (result.ec == std::errc::invalid_argument) return 0;  // a point without digits
  if (result.ec == std::errc::result_out_of_range) {
    value = BeyondLargest(std::string_view(first, static_cast<size_t>(result.ptr - first)))
                ? std::numeric_limits<T>::infinity()
                : 0;
  }
  return negative ? -value : value;
}

}  // namespace

double LeadingNumber(std::string_view s) { return Leading<double>(s); }

float LeadingSingle(std::string_view s) { return Leading<float>(s); }

}  // namespace tessary
