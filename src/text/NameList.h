// A list of names kept one after another in one text: a run can warn about
// hundreds of thousands of constraints, and a string for each would be an
// allocation of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/ShortCopy.h"

namespace tessary {

class NameList {
 public:
  // Appends a copy of name. The text grows by doubling, and a name is
  // copied into the room it has without a call.
  void Add(std::string_view name) {
    if (name.size() > capacity_ - used_) {
      Resize(std::max({2 * capacity_, used_ + name.size(), size_t{256}}));
    }
    CopyShort(text_.get() + used_, name);
    used_ += name.size();
    ends_.push_back(used_);
  }

  // Room for names more names of bytes bytes in all, so that adding them
  // does not grow the list by copying.
  void Reserve(size_t names, size_t bytes) {
    ends_.reserve(ends_.size() + names);
    if (bytes > capacity_ - used_) Resize(used_ + bytes);
  }

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // Name i, valid until the next Add.
  std::string_view operator[](size_t i) const {
    const size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_.get() + start, ends_[i] - start);
  }

  // The same names in the same order.
  friend bool operator==(const NameList& list, const std::vector<std::string>& names) {
    if (list.size() != names.size()) return false;
    for (size_t i = 0; i < names.size(); ++i) {
      if (list[i] != names[i]) return false;
    }
    return true;
  }
  friend bool operator!=(const NameList& list, const std::vector<std::string>& names) {
    return !(list == names);
  }

 private:
  // Moves the names into a text of capacity bytes, not zero-filled: only
  // the bytes of names are ever read.
  void Resize(size_t capacity) {
    std::unique_ptr<char[]> text(new char[capacity]);
    if (used_ > 0) std::memcpy(text.get(), text_.get(), used_);
    text_ = std::move(text);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> text_;  // the names in its first used_ bytes; the rest is room
  size_t capacity_ = 0;
  size_t used_ = 0;
  std::vector<size_t> ends_;  // where each name ends in text_
};

}  // namespace tessary
