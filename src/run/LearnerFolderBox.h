// What the learner folder box holds: one folder, several shown one after
// another and compared, separated by " | " (a SPACE, a vertical bar, a
// SPACE), which a folder's path seldom holds, so that the user reads and
// edits them as typed, or a folder that holds several runs, compared.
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

// The folders whose runs a run reads, from folders as the box or the
// command line gives them: folders themselves, but for one folder that
// holds none of the learner's files and has folders inside it, at any
// depth, that do: those, in the order of their paths. A link to a folder
// inside it is not followed, so that no folder is looked at twice.
std::vector<std::string> RunFolders(const std::vector<std::string>& folders);

}  // namespace tessary
