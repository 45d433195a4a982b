#include "run/RunNames.h"

#include <algorithm>
#include <cstddef>

namespace tessary {
namespace {

// text with each control character shown by its picture: U+2400 + c for the
// C0 controls, U+2421 for DEL. A TAB, CR or LF would break the table's line;
// none can stand in a workbook's cell or sheet name.
std::string Shown(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      shown += c;
      continue;
    }
    const unsigned picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;  // three bytes of UTF-8
    shown += static_cast<char>(0xE0 | (picture >> 12));
    shown += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
    shown += static_cast<char>(0x80 | (picture & 0x3F));
  }
  return shown;
}

// The names of folder, last first, without empty and "." names, as shown.
std::vector<std::string> NamesFromLast(const std::string& folder) {
  std::vector<std::string> names;
  size_t end = folder.size();
  while (end > 0) {
    const size_t slash = folder.rfind('/', end - 1);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = folder.substr(start, end - start);
    if (!name.empty() && name != ".") names.push_back(Shown(name));
    if (slash == std::string::npos) break;
    end = slash;
  }
  return names;
}

// The last count names of a folder, joined with "/"; the whole text, as
// shown, when it has fewer.
std::string LastNames(const std::string& folder, const std::vector<std::string>& fromLast,
                      size_t count) {
  if (count > fromLast.size() || fromLast.empty()) return Shown(folder);
  std::string name;
  for (size_t i = count; i-- > 0;) {
    name += fromLast[i];
    if (i > 0) name += '/';
  }
  return name;
}

}  // namespace

std::vector<std::string> RunNames(const std::vector<std::string>& folders) {
  std::vector<std::vector<std::string>> fromLast;
  for (const std::string& folder : folders) fromLast.push_back(NamesFromLast(folder));
  std::vector<size_t> counts(folders.size(), 1);
  std::vector<std::string> names(folders.size());
  for (size_t i = 0; i < folders.size(); ++i) names[i] = LastNames(folders[i], fromLast[i], 1);
  // Each round lengthens every name that another still shares; a name that
  // is the folder's whole text can grow no more, so the rounds end.
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<bool> shared(folders.size(), false);
    for (size_t i = 0; i < folders.size(); ++i) {
      for (size_t j = i + 1; j < folders.size(); ++j) {
        if (names[i] == names[j]) shared[i] = shared[j] = true;
      }
    }
    for (size_t i = 0; i < folders.size(); ++i) {
      if (!shared[i] || counts[i] > fromLast[i].size()) continue;
      ++counts[i];
      const std::string longer = LastNames(folders[i], fromLast[i], counts[i]);
      if (longer != names[i]) changed = true;
      names[i] = longer;
    }
  }
  // Two whole texts that differ only where one shows a control character
  // and the other holds its picture: the later is numbered.
  const auto taken = [&names](size_t i, const std::string& name) {
    for (size_t j = 0; j < names.size(); ++j) {
      if (j != i && names[j] == name) return true;
    }
    return false;
  };
  for (size_t i = 1; i < names.size(); ++i) {
    if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) ==
        names.begin() + static_cast<std::ptrdiff_t>(i)) {
      continue;
    }
    const std::string base = names[i];
    for (int n = 2; taken(i, names[i]); ++n) names[i] = base + " (" + std::to_string(n) + ")";
  }
  return names;
}

}  // namespace tessary
