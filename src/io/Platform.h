// What the operating system tells of the running program: its folders, its
// user and the user's locale. Files are reached through System.
#pragma once

#include <string>

namespace tessary {

// The folder that holds the running executable, without a trailing "/".
std::string ExecutableFolder();

// The working folder, without a trailing "/".
std::string WorkingFolder();

// The user's home folder: HOME, or the account's own where HOME is unset or empty.
std::string HomeFolder();

// The runner's effective user and group, and the process's id.
unsigned RunnerUser();
unsigned RunnerGroup();
unsigned long ProcessId();

// The decimal separator of the user's locale, as the environment sets it.
// Leaves the process's own locale as it found it.
std::string LocaleDecimalSeparator();

}  // namespace tessary
