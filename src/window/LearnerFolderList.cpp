#include "LearnerFolderList.h"

#include <string_view>

#include "io/Paths.h"

std::vector<std::string> LearnerFolders(const std::string& text,
                                        const std::function<bool(const std::string&)>& isFolder) {
  const std::string_view separator = kLearnerFolderSeparator;
  if (text.find(separator) == std::string::npos || isFolder(text)) return {text};
  std::vector<std::string> folders;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    folders.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return folders;
    start = end + separator.size();
  }
}

QString LearnerFolderText(const QStringList& folders) {
  return folders.join(QString::fromLatin1(kLearnerFolderSeparator));
}

void SetLearnerFolders(tessary::RunSettings& settings, const std::string& text) {
  settings.LearnerFolder = text;
  std::vector<std::string> folders = LearnerFolders(text, tessary::IsFolder);
  if (folders.size() >= 2) settings.ComparedFolders = std::move(folders);
}
