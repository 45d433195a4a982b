// Several learner folders in the one line of the first box: shown separated
// by " | " (a SPACE, a vertical bar, a SPACE), which a folder's path seldom
// holds, so that the user reads and edits them as typed.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "run/RunSettings.h"

// What the box shows between two folders.
inline constexpr const char* kLearnerFolderSeparator = " | ";

// The folders of the box's text: the whole text when it names an existing
// folder (so a folder whose name holds " | " is still one folder) or holds
// no separator; otherwise its pieces between separators, each as typed.
// isFolder tells whether a text names an existing folder.
std::vector<std::string> LearnerFolders(const std::string& text,
                                        const std::function<bool(const std::string&)>& isFolder);

// The text that shows folders in the box: each as it is, separated by " | ".
QString LearnerFolderText(const QStringList& folders);

// Puts the box's text in settings as the learner folder, and its folders,
// when there are several, as the runs to compare.
void SetLearnerFolders(tessary::RunSettings& settings, const std::string& text);
