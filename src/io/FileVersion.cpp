/*
 * Throws when an open file's status no longer shows the version taken earlier; FileVersion records
 * that version on its first Check.
 */
#include "io/FileVersion.h"

#include "io/FileError.h"

namespace tessary {

void CheckVersion(const File& file, const FileInfo& version, const std::string& path) {
  FileInfo now;
  if (const int err = CurrentSystem().Status(file, &now)) throw ErrorFromErrno(err, path);
  if (!now.SameVersionAs(version)) throw ChangedWhileRead(path);
}

void FileVersion::Check(const File& file, const std::string& path) {
  if (version_) {
    CheckVersion(file, *version_, path);
    return;
  }
  FileInfo now;
  if (const int err = CurrentSystem().Status(file, &now)) throw ErrorFromErrno(err, path);
  // The first call only records; later calls compare against it.
  version_ = now;
}

}  // namespace tessary
