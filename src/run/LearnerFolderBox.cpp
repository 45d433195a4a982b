#include "run/LearnerFolderBox.h"

#include <string_view>

#include "io/Paths.h"

namespace tessary {

std::vector<std::string> LearnerFoldersInBox(const std::string& text) {
  const std::string_view separator = kLearnerFolderSeparator;
  if (text.find(separator) == std::string::npos || IsFolder(text)) return {text};
  std::vector<std::string> folders;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    folders.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return folders;
    start = end + separator.size();
  }
}

std::string LearnerFolderBoxText(const std::vector<std::string>& folders) {
  std::string text;
  for (size_t i = 0; i < folders.size(); ++i) {
    if (i > 0) text += kLearnerFolderSeparator;
    text += folders[i];
  }
  return text;
}

}  // namespace tessary
