// The row counter of the interpreted file, kept as decimal text so that
// writing it costs a copy rather than a conversion.
#pragma once

#include <string_view>

namespace tessary {

class RowCounter {
 public:
  // Adds one.
  void Next() {
    char* digit = digits_ + sizeof digits_;
    while (true) {
      --digit;
      if (digit < first_) {
        *digit = '1';
        first_ = digit;
        return;
      }
      if (*digit != '9') {
        ++*digit;
        return;
      }
      *digit = '0';
    }
  }

  // The value in plain decimal digits.
  std::string_view Text() const {
    return std::string_view(first_, static_cast<size_t>(digits_ + sizeof digits_ - first_));
  }

 private:
  char digits_[20] = {};
  char* first_ = digits_ + sizeof digits_;
};

}  // namespace tessary
