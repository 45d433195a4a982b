#include "workbook/PartFiles.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

#include "io/InterruptCleanup.h"
#include "io/StagedFile.h"
#include "io/System.h"

namespace tessary {
namespace {

using LibrarysOwn = FILE* (*)(char* tmpdir);
std::atomic<LibrarysOwn> librarysOwn{nullptr};

thread_local PartFiles* making = nullptr;

// The buffer of each file: fewer and larger system calls than stdio's default.
constexpr size_t kBufferSize = 1 << 16;
// Names tried for one file where the folder makes no unnamed ones.
constexpr int kAttempts = 100;

// One file, through one descriptor: written at its end (the descriptor's
// own offset, which reads leave alone), read anywhere. The library writes a
// file whole, then rewinds and reads it, so a write anywhere but at the end
// never comes; were one to come, it fails, and so does the workbook.
//
// Each call finds the system anew: the library may leave a file open after
// a failure, for the C library to flush at exit, when the system that made
// it (a test's twin) may be gone.
struct PartFile {
  PartFile(const std::string& path, std::shared_ptr<PartFiles::Record> kept)
      : reportPath(path), record(std::move(kept)) {}
  std::string reportPath;
  std::shared_ptr<PartFiles::Record> record;
  File file;
  FILE* stream = nullptr;  // the one the library holds
  uint64_t offset = 0;     // where the stream is
  uint64_t size = 0;
};

ssize_t ReadPart(void* cookie, char* data, size_t size) {
  auto* part = static_cast<PartFile*>(cookie);
  try {
    const size_t got =
        CurrentSystem().ReadAt(part->file, data, size, part->offset, part->reportPath);
    part->offset += got;
    return static_cast<ssize_t>(got);
  } catch (const FileError& failure) {
    part->record->Keep(failure);
  } catch (const std::bad_alloc&) {
    part->record->Keep(FileError(ErrorKind::OutOfMemory, part->reportPath));
  }
  return -1;
}

// Returns what it took; 0, which the C library takes for an error, when it failed.
ssize_t WritePart(void* cookie, const char* data, size_t size) {
  auto* part = static_cast<PartFile*>(cookie);
  try {
    if (part->offset != part->size) {
      throw FileError(ErrorKind::System, part->reportPath, 0,
                      "The workbook library wrote into a temporary file's middle");
    }
    CurrentSystem().Write(part->file, data, size, part->reportPath);
    part->offset += size;
    part->size = part->offset;
    return static_cast<ssize_t>(size);
  } catch (const FileError& failure) {
    part->record->Keep(failure);
  } catch (const std::bad_alloc&) {
    part->record->Keep(FileError(ErrorKind::OutOfMemory, part->reportPath));
  }
  return 0;
}

int SeekPart(void* cookie, off64_t* offset, int whence) {
  auto* part = static_cast<PartFile*>(cookie);
  const int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<int64_t>(part->offset)
                       : whence == SEEK_END ? static_cast<int64_t>(part->size)
                                            : -1;
  if (base < 0 || base + *offset < 0) {
    errno = EINVAL;
    return -1;
  }
  part->offset = static_cast<uint64_t>(base + *offset);
  *offset = static_cast<off64_t>(part->offset);
  return 0;
}

// Its data were read already: a failure to close a temporary file loses nothing.
int ClosePart(void* cookie) {
  auto* part = static_cast<PartFile*>(cookie);
  part->record->open.erase(part->stream);
  delete part;
  return 0;
}

}  // namespace

void PartFiles::Record::Keep(const FileError& failure) {
  if (!first) first = failure;
}

PartFiles::PartFiles(const std::string& folder, const std::string& reportPath,
                     void* workbookLibrary)
    : reportPath_(reportPath), record_(std::make_shared<Record>()) {
  // A library linked in rather than loaded has no handle, and no hook to reach.
  if (workbookLibrary != nullptr) {
    librarysOwn.store(reinterpret_cast<LibrarysOwn>(dlsym(workbookLibrary, "lxw_tmpfile")),
                      std::memory_order_release);
  }
  if (const int err = CurrentSystem().Open(folder, Opening::Folder, &folder_)) {
    folder_ = File();
    record_->Keep(ErrorFromErrno(err, reportPath_));
  }
}

PartFiles::~PartFiles() {
  // A copy: each close takes its file out of the record.
  const std::set<FILE*> left = record_->open;
  for (FILE* file : left) fclose(file);
  // Names whose removal failed get one more try; what is still there then
  // is left to a later run's cleanup.
  for (const Unremoved& name : unremoved_) {
    CurrentSystem().Remove(folder_, name.name);
    DisarmInterruptCleanup(name.slot);
  }
}

PartFiles::Making::Making(PartFiles& parts) : previous_(making) { making = &parts; }

PartFiles::Making::~Making() { making = previous_; }

void PartFiles::ThrowFailure() const {
  if (record_->first) throw *record_->first;
}

File PartFiles::CreatePart() {
  System& system = CurrentSystem();
  File file;
  const int err = system.Create(folder_, "", 0600, &file);
  if (err == 0) return file;
  if (err != EOPNOTSUPP && err != EISDIR && err != EINVAL) throw ErrorFromErrno(err, reportPath_);
  // A file system without unnamed files (vfat, exFAT, ntfs-3g, CIFS): a
  // hidden name of the staging's kind for a moment, so that the file is
  // still ours and every byte of it goes through System. A signal then
  // removes the name; a kill leaves it to a later run's cleanup.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string name = NewStagedFileName();
    const int slot = ArmInterruptCleanup(folder_.Descriptor(), name.c_str());
    if (slot < 0) throw ErrorFromErrno(EMFILE, reportPath_);  // a name no signal would remove
    const int made = system.Create(folder_, name, 0600, &file);
    if (made == 0) {
      if (const int removed = system.Remove(folder_, name)) {
        unremoved_.push_back({name, slot});  // for a signal, and another try at the end
        throw ErrorFromErrno(removed, reportPath_);
      }
      DisarmInterruptCleanup(slot);
      return file;
    }
    DisarmInterruptCleanup(slot);
    if (made != EEXIST) throw ErrorFromErrno(made, reportPath_);
  }
  throw ErrorFromErrno(EEXIST, reportPath_);
}

std::FILE* PartFiles::Make() {
  if (!folder_.IsOpen()) return nullptr;  // its failure is kept already
  auto part = std::unique_ptr<PartFile>(new (std::nothrow) PartFile(reportPath_, record_));
  if (part == nullptr) {
    record_->Keep(FileError(ErrorKind::OutOfMemory, reportPath_));
    return nullptr;
  }
  try {
    part->file = CreatePart();
  } catch (const FileError& failure) {
    record_->Keep(failure);
    return nullptr;
  } catch (const std::bad_alloc&) {
    record_->Keep(FileError(ErrorKind::OutOfMemory, reportPath_));
    return nullptr;
  }
  static const cookie_io_functions_t kFunctions = {ReadPart, WritePart, SeekPart, ClosePart};
  FILE* file = fopencookie(part.get(), "w+", kFunctions);
  if (file == nullptr) {
    record_->Keep(FileError(ErrorKind::OutOfMemory, reportPath_));
    return nullptr;
  }
  part->stream = file;
  try {
    record_->open.insert(file);
  } catch (const std::bad_alloc&) {
    fclose(file);  // ClosePart frees the part
    part.release();
    record_->Keep(FileError(ErrorKind::OutOfMemory, reportPath_));
    return nullptr;
  }
  part.release();  // the stream owns it now, and ClosePart frees it
  setvbuf(file, nullptr, _IOFBF, kBufferSize);
  return file;
}

FILE* PartFiles::MakeForLibrary(char* tmpdir) {
  // Without a file the library fails the workbook, and the workbook reports
  // the failure that was kept.
  if (making != nullptr) return making->Make();
  const LibrarysOwn own = librarysOwn.load(std::memory_order_acquire);
  return own != nullptr ? own(tmpdir) : nullptr;
}

}  // namespace tessary

// The web page links its own build of the library, which defines this
// function itself; there the library makes its files its own way.
#if !defined(__EMSCRIPTEN__)
// Why the library's files come here. Debian's libxlsxwriter.so.4 makes every
// temporary file it uses (the rows of a sheet kept in constant memory, each
// XML part before it is zipped) by a call to its own exported lxw_tmpfile,
// through its PLT. The executable that links this unit defines the same
// symbol and exports it (the core's link options say so); the dynamic linker
// looks in the executable first, so the library's call comes here, as its
// call to minizip comes to FastDeflate.cpp. Nothing but the library calls it.
//
// Where the library's calls do not come here (a library that calls its own
// function directly), it makes its files its own way in the folder that the
// workbook's options name, and InterpretedWorkbook checks the zip it wrote
// instead (WholeZip.h).
extern "C" __attribute__((visibility("default"))) FILE* lxw_tmpfile(char* tmpdir) {
  return tessary::PartFiles::MakeForLibrary(tmpdir);
}
#endif
