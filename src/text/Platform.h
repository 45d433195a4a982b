// Calls that depend on the operating system, kept in one place so the rest stays portable.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>

namespace tessary {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A path's folder (the text before its last "/"; "/" for a file at the root,
// "." when there is no "/") and its last name, as the system resolves them.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts SplitPath(const std::string& path);

// True when the folder part of path (the text before its last "/", or the
// working folder when there is no "/") exists and is a folder.
bool FolderOfPathExists(const std::string& path);

// True when path names an existing folder.
bool IsFolder(const std::string& path);

// Opens path for binary reading. Throws FileError; anything but an ordinary
// file (a folder, a FIFO, a device, a socket) is a "Path/File access error".
FileHandle OpenForReading(const std::string& path);

// A handle for writing on a copy of descriptor fd, which closing the handle
// leaves open. Throws FileError against reportPath.
FileHandle WritingHandleOn(int fd, const std::string& reportPath);

// A handle of its own on standard output, which closing it leaves open.
// Throws FileError against reportPath.
FileHandle OpenStandardOutput(const std::string& reportPath);

// What tells one version of a file from another: which file it is, its
// size, and when its data last changed.
struct FileVersion {
  dev_t device;
  ino_t inode;
  off_t size;
  time_t modifiedSeconds;
  long modifiedNanoseconds;
  bool operator==(const FileVersion& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds;
  }
  bool operator!=(const FileVersion& other) const { return !(*this == other); }
};

// The version of the file open on fd. Throws FileError against reportPath.
FileVersion VersionOf(int fd, const std::string& reportPath);

// Whether a and b name the same file, however differently they are spelled:
// the same device and inode where both exist, the same name in the same
// folder where neither does.
bool NameSameFile(const std::string& a, const std::string& b);

// Whether standard output is the file that path names, as it is when a
// shell redirects it there.
bool StandardOutputIs(const std::string& path);

// The folder that holds the running executable, without a trailing "/".
std::string ExecutableFolder();

// The working folder, without a trailing "/".
std::string WorkingFolder();

// The decimal separator of the user's locale, as the environment sets it.
// Leaves the process's own locale as it found it.
std::string LocaleDecimalSeparator();

}  // namespace tessary
