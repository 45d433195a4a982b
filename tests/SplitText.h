// Cutting a text at each separator, for tests that read rows and cells.
#pragma once

#include <string>
#include <vector>

namespace tessary::testing {

// The pieces of text between separators, empty ones included.
inline std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + separator.size();
  }
}

}  // namespace tessary::testing
