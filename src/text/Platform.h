// Calls that depend on the operating system, kept in one place so the rest stays portable.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace tessary {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// True when the folder part of path (the text before its last "/", or the
// working folder when there is no "/") exists and is a folder.
bool FolderOfPathExists(const std::string& path);

// True when path names an existing folder.
bool IsFolder(const std::string& path);

// Opens path for binary reading. Throws FileError; anything but an ordinary
// file (a folder, a FIFO, a device, a socket) is a "Path/File access error".
FileHandle OpenForReading(const std::string& path);

// A handle of its own on standard output, which closing it leaves open.
// Throws FileError against reportPath.
FileHandle OpenStandardOutput(const std::string& reportPath);

// Creates a new file next to target, under a name no other file has, and
// returns it with its path. Failures are reported against target.
FileHandle CreateTemporaryBeside(const std::string& target, std::string* temporaryPath);

// Renames from over to, replacing to atomically. Throws FileError against to.
void ReplaceWith(const std::string& from, const std::string& to);

// Removes path if it exists; never fails.
void RemoveQuietly(const std::string& path);

// The folder that holds the running executable, without a trailing "/".
std::string ExecutableFolder();

// The working folder, without a trailing "/".
std::string WorkingFolder();

// The decimal separator of the user's locale, as the environment sets it.
// Leaves the process's own locale as it found it.
std::string LocaleDecimalSeparator();

}  // namespace tessary
