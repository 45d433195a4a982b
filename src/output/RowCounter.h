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
    // Nine counts in ten only raise the last digit. A fresh counter's last
    // byte is a hidden '9', so its first count takes the carry below too.
    if (digits_[kEnd - 1] != '9') {
      ++digits_[kEnd - 1];
      return;
    }
    Carry();
  }

  // The value in plain decimal digits.
  std::string_view Text() const { return std::string_view(digits_ + first_, kEnd - first_); }

  // Copies Text() to to with one 32-byte move (move, as CopyInlineWith
  // takes it) and returns the byte after it.
  // REQUIRES: to has room for 32 bytes, which may all be written over.
  template <typename Move>
  __attribute__((always_inline)) char* CopyTo(char* to, Move move) const {
    move(to, digits_ + first_);  // safe: digits_ holds 32 bytes from any first_ on
    return to + (kEnd - first_);
  }

 private:
  static constexpr size_t kEnd = 20;  // the digits end here; the 32 bytes after it are slack

  void Carry() {
    size_t digit = kEnd;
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

  // The digits fill digits_ from first_ up to kEnd; an index rather than a
  // pointer keeps a copy of the counter independent of the original.
  char digits_[kEnd + 32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '9'};
  size_t first_ = kEnd;
};

}  // namespace tessary
