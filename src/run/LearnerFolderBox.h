// What the learner folder box holds: one folder, or several shown one after
// another and compared, separated by " | " (a SPACE, a vertical bar, a
// SPACE), which a folder's path seldom holds, so that the user reads and
// edits them as typed.
#pragma once

#include <string>
#include <vector>

namespace tessary {

// What the box shows between two folders.
inline constexpr const char* kLearnerFolderSeparator = " | ";

// The folders of the box's text: the whole text when it names an existing
// folder (so a folder whose name holds " | " is still one folder) or holds
// no separator; otherwise its pieces between separators, each as typed.
std::vector<std::string> LearnerFoldersInBox(const std::string& text);

// The text that shows folders in the box: each as it is, separated by
// kLearnerFolderSeparator; LearnerFoldersInBox gives them back.
std::string LearnerFolderBoxText(const std::vector<std::string>& folders);

}  // namespace tessary
