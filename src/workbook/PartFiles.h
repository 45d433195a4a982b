// The workbook library's temporary files, made here. The library keeps the
// rows and each part of the workbook in a temporary file before they go into
// the zip, and never checks what it writes there: a full disk would give a
// workbook with parts cut short, and no error. Made here, they are files
// in the workbook's own folder that no name gives, so a full /tmp does not
// matter and no kill leaves one behind: unnamed where the file system makes
// such files, else named as the staging names its own only for the moment
// between making the name and removing it (a signal then removes it, and
// what a kill leaves a later run's cleanup). Every write and read of theirs
// goes through System, which keeps the first failure for the workbook to
// report.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "io/File.h"
#include "io/FileError.h"

namespace tessary {

class PartFiles {
 public:
  // Files made while a Making of this lives go in folder; failures are
  // reported against reportPath, the workbook. workbookLibrary (dlopen's
  // handle) gives the library's own way, used only for a file asked for
  // while no Making lives. A folder that cannot be opened is a failure.
  PartFiles(const std::string& folder, const std::string& reportPath, void* workbookLibrary);
  // Closes the files made here that the library left open: once the
  // workbook is freed, closed or not, nothing refers to them any more.
  ~PartFiles();
  PartFiles(const PartFiles&) = delete;
  PartFiles& operator=(const PartFiles&) = delete;

  // While it lives, the library's temporary files on this thread are made
  // by parts.
  class Making {
   public:
    explicit Making(PartFiles& parts);
    ~Making();
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;

   private:
    PartFiles* previous_;
  };

  // Whether a file made here failed to be made, written or read.
  bool Failed() const { return record_->first.has_value(); }
  // Throws the first such failure, if there was one.
  void ThrowFailure() const;

  // The first failure of the files made here, shared with each file, which
  // the library may close after this is gone.
  struct Record {
    std::optional<FileError> first;
    std::set<std::FILE*> open;  // the files made here and not closed yet
    void Keep(const FileError& failure);
  };

  // A new file for the library, or nullptr when making it failed (the
  // failure kept).
  std::FILE* Make();

  // What the library's own call for a temporary file in tmpdir gives
  // (PartFiles.cpp): a file made by the PartFiles whose Making lives on
  // this thread, or else one the library makes its own way; nullptr when
  // making it failed.
  static std::FILE* MakeForLibrary(char* tmpdir);

 private:
  // A new file in the folder, for reading and writing, that no name gives.
  // Throws FileError against the workbook.
  File CreatePart();

  std::string reportPath_;
  File folder_;  // closed when the folder could not be opened
  // The names that a file made here kept when removing them failed, each
  // with its interrupt cleanup's slot.
  struct Unremoved {
    std::string name;
    int slot;
  };
  std::vector<Unremoved> unremoved_;
  std::shared_ptr<Record> record_;
};

}  // namespace tessary
