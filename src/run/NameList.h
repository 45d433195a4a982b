// A list of names kept one after another in one text: a run can warn about
// hundreds of thousands of constraints, and a string for each would be an
// allocation of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

class NameList {
 public:
  // Appends a copy of name.
  void Add(std::string_view name) {
    text_ += name;
    ends_.push_back(text_.size());
  }

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // Name i, valid until the next Add.
  std::string_view operator[](size_t i) const {
    const size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(start, ends_[i] - start);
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
  std::string text_;
  std::vector<size_t> ends_;  // where each name ends in text_
};

}  // namespace tessary
