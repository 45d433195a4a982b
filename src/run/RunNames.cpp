#include "run/RunNames.h"

#include <cstddef>

namespace tessary {
namespace {

// The names of folder, last first, without empty and "." names.
std::vector<std::string> NamesFromLast(const std::string& folder) {
  std::vector<std::string> names;
  size_t end = folder.size();
  while (end > 0) {
    const size_t slash = folder.rfind('/', end - 1);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = folder.substr(start, end - start);
    if (!name.empty() && name != ".") names.push_back(name);
    if (slash == std::string::npos) break;
    end = slash;
  }
  return names;
}

// The last count names of a folder, joined with "/"; the whole text when it
// has fewer.
std::string LastNames(const std::string& folder, const std::vector<std::string>& fromLast,
                      size_t count) {
  if (count > fromLast.size() || fromLast.empty()) return folder;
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
  return names;
}

}  // namespace tessary
