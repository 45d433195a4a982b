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

// The folder that holds the running executable, without a trailing "/".
std::string ExecutableFolder();

// The working folder, without a trailing "/".
std::string WorkingFolder();

// The user's home folder: HOME, or the account's own where HOME is unset or empty.
std::string HomeFolder();

// The decimal separator of the user's locale, as the environment sets it.
// Leaves the process's own locale as it found it.
std::string LocaleDecimalSeparator();

}  // namespace tessary
