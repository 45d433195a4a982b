// The names that a comparison gives its runs, taken from their learner
// folders, so that the headings and sheets tell the runs apart.
#pragma once

#include <string>
#include <vector>

namespace tessary {

// One name for each of folders, in their order: the folder's last name (its
// text after the last "/", trailing "/" and "." names left out). Where two
// or more runs would share a name, each of them carries the names before it
// too, one more at a time until they differ ("alpha/run1", "beta/run1"); a
// folder with no more names to give is named by its whole text as given.
// Each control character (C0 and DEL) is shown by its picture, U+2400 + c
// (a TAB "␉") or U+2421 for DEL, so that no name breaks a table's line or a
// cell; a name that would still be another's gets " (2)", " (3)" and so on.
std::vector<std::string> RunNames(const std::vector<std::string>& folders);

}  // namespace tessary
