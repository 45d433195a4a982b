/*
 * Splits the learner-folder box's text into folders and joins them back with
 * kLearnerFolderSeparator. It also expands a single folder that has no learner file into each
 * folder below it that holds one, found by a recursive walk through CurrentSystem.
 */
#include "run/LearnerFolderBox.h"

#include <algorithm>
#include <string_view>

#include "io/File.h"
#include "io/Paths.h"
#include "io/System.h"

namespace tessary {
namespace {

bool HoldsLearnerFile(const std::string& folder) {
  for (const char* name : {"grammar.txt", "programtrace.txt", "parameters.params"}) {
    if (IsFile(JoinPath(folder, name))) return true;
  }
  return false;
}

// Adds to runs each folder inside folder, at any depth, that holds one of
// the learner's files; a folder that cannot be read adds none.
void AddRunsInside(const std::string& folder, std::vector<std::string>& runs) {
  System& system = CurrentSystem();
  File listed;
  std::vector<std::string> names;
  if (system.Open(folder, Opening::Folder, &listed) != 0 || system.List(listed, &names) != 0) {
    return;
  }
  for (const std::string& name : names) {
    FileInfo info;
    // Skipping "." and ".." keeps the walk from revisiting itself or its parent, and an entry
    // whose status fails is passed over.
    if (name == "." || name == ".." || system.StatusAt(listed, name, &info) != 0 ||
        info.kind != FileKind::Folder) {
      continue;
    }
    const std::string inside = JoinPath(folder, name);
    if (HoldsLearnerFile(inside)) runs.push_back(inside);
    // Recurses even below a folder just added, so runs nested inside runs are found too.
    AddRunsInside(inside, runs);
  }
}

}  // namespace

std::vector<std::string> LearnerFoldersInBox(const std::string& text) {
  const std::string_view separator = kLearnerFolderSeparator;
  // Text that names an existing folder stays whole even when it holds the separator.
  if (text.find(separator) == std::string::npos || IsFolder(text)) return {text};
  std::vector<std::string> folders;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    // On the last piece end is npos, so substr takes the rest of the text.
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

std::vector<std::string> RunFolders(const std::vector<std::string>& folders) {
  if (folders.size() != 1 || HoldsLearnerFile(folders.front())) return folders;
  std::vector<std::string> runs;
  AddRunsInside(folders.front(), runs);
  if (runs.empty()) return folders;  // whose run then names the file it lacks
  // Sorted so the runs come in path order rather than listing order.
  std::sort(runs.begin(), runs.end());
  return runs;
}

}  // namespace tessary
