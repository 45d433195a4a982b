/*
 * PlainNumber checks the trimmed text against the plain decimal form: an optional sign, digits
 * with at most one point, and an optional exponent. Only then does it convert the text with
 * ReadDecimal, rejecting results that are not finite or that lost every nonzero digit.
 * PrintedNumber puts a point in place of the first separator and hands the result to PlainNumber.
 */
#include "workbook/PlainNumber.h"

#include <cmath>
#include <system_error>

#include "text/DecimalConversion.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the digits that run from i end.
size_t SkipDigits(std::string_view s, size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

}  // namespace

std::optional<double> PlainNumber(std::string_view text) {
  std::string_view s = Trim(text);
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t integerEnd = SkipDigits(s, i);
  size_t digits = integerEnd - i;
  // Whether any mantissa digit is nonzero, so that a text like "1E-400" that reads as zero is
  // refused, while "0.000" stays 0.
  bool nonzero = s.substr(i, digits).find_first_not_of('0') != std::string_view::npos;
  i = integerEnd;
  if (i < s.size() && s[i] == '.') {
    const size_t fractionEnd = SkipDigits(s, i + 1);
    digits += fractionEnd - i - 1;
    nonzero = nonzero ||
              s.substr(i + 1, fractionEnd - i - 1).find_first_not_of('0') != std::string_view::npos;
    i = fractionEnd;
  }
  // "." and "-E5" have no digit and are refused; "5." has one.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    size_t at = i + 1;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
    const size_t exponentEnd = SkipDigits(s, at);
    // "1E" and "1e+" have no exponent digits and are refused.
    if (exponentEnd == at) return std::nullopt;
    i = exponentEnd;
  }
  if (i != s.size()) return std::nullopt;

  // from_chars reads exactly this form, rounding correctly, except for a '+'.
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  double value = 0;
  const std::from_chars_result result = ReadDecimal(first, s.data() + s.size(), value);
  if (result.ec != std::errc() || result.ptr != s.data() + s.size()) return std::nullopt;
  if (!std::isfinite(value) || (nonzero && value == 0)) return std::nullopt;
  return value;
}

std::optional<double> PrintedNumber(std::string_view text, const std::string& decimalSeparator) {
  if (decimalSeparator == "." || decimalSeparator.empty()) return PlainNumber(text);
  const size_t at = text.find(decimalSeparator);
  // A text without the separator is read as it stands, so "4.25" with "," is still 4.25.
  if (at == std::string_view::npos) return PlainNumber(text);
  // A point of its own would make "1.5,25" look like a number.
  if (text.find('.') != std::string_view::npos) return std::nullopt;
  std::string pointed(text.substr(0, at));
  pointed += '.';
  // Only the first separator becomes a point, so "1,2,3" keeps a comma and is refused.
  pointed += text.substr(at + decimalSeparator.size());
  return PlainNumber(pointed);
}

}  // namespace tessary
