// The row counter of the interpreted file, kept as decimal text so that
// writing it costs a copy rather than a conversion.
#pragma once

#include <cstddef>
#include <string_view>

namespace tessary {

class RowCounter {
 public:
  // Adds one.
  void Next() {
    size_t digit = sizeof digits_;
    while (true) {
      --digit;
      if (digit < first_) {
        digits_[digit] = '1';
        first_ = digit;
        return;
      }
      if (digits_[digit] != '9') {
        ++digits_[digit];
        return;
      }
      digits_[digit] = '0';
    }
  }

  // The value in plain decimal digits.
  std::string_view Text() const {
    return std::string_view(digits_ + first_, sizeof digits_ - first_);
  }

 private:
  // The digits fill the end of digits_ from first_ on; an index rather than a
  // pointer keeps a copy of the counter independent of the original.
  char digits_[20] = {};
  size_t first_ = sizeof digits_;
};

}  // namespace tessary
