#include "workbook/FastDeflate.h"

#include <dlfcn.h>

#include <atomic>

// Why this is safe. Debian's libxlsxwriter.so.4 calls minizip's
// zipOpenNewFileInZip4_64 in libminizip.so.1, once for each part of the
// workbook, with zlib's default level. The executable that links this unit
// defines the same symbol and exports it (the core's link options say so);
// the dynamic linker looks in the executable first, so the library's call
// comes here. This definition changes the level, nothing else, and hands
// every argument on, as it came, to minizip's own function, found through
// the workbook library's handle: among the library and what it loads, only
// minizip defines it. Nothing else in our processes calls minizip (of the
// libraries that the programs and Qt's plugins load, only the workbook
// library refers to it), and the level changes only how hard deflate looks
// for matches: the stream is ordinary deflate that every reader inflates to
// the same bytes.
//
// Where the library reaches minizip otherwise (a minizip linked into it, or
// another entry point), its call need not come here, and the workbook is
// then written at the default level: the same sheet, only slower.
namespace {

// minizip 1.1's own types: zipFile is a void*, uInt and uLong are unsigned
// int and unsigned long. The pointers are passed on untouched, so they need
// no type here.
using OpenMember = int (*)(void* file, const char* filename, const void* fileInfo,
                           const void* localExtra, unsigned int localExtraSize,
                           const void* globalExtra, unsigned int globalExtraSize,
                           const char* comment, int method, int level, int raw, int windowBits,
                           int memLevel, int strategy, const char* password,
                           unsigned long crcForCrypting, unsigned long versionMadeBy,
                           unsigned long flagBase, int zip64);

// zlib's numbers; Z_DEFLATED is also the zip format's own method number 8.
constexpr int kDeflated = 8;
constexpr int kBestSpeed = 1;
// minizip's ZIP_INTERNALERROR: the library fails the workbook with it.
constexpr int kInternalError = -104;

std::atomic<OpenMember> minizipsOwn{nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) int zipOpenNewFileInZip4_64(
    void* file, const char* filename, const void* fileInfo, const void* localExtra,
    unsigned int localExtraSize, const void* globalExtra, unsigned int globalExtraSize,
    const char* comment, int method, int level, int raw, int windowBits, int memLevel, int strategy,
    const char* password, unsigned long crcForCrypting, unsigned long versionMadeBy,
    unsigned long flagBase, int zip64) {
  const OpenMember own = minizipsOwn.load(std::memory_order_acquire);
  // The workbook library calls here only after UseFastDeflate; were
  // minizip's function not found, the library would fail the workbook with
  // minizip's error, and the run reports that and leaves nothing behind.
  if (own == nullptr) return kInternalError;
  // A raw member is already compressed, and a stored one not at all.
  if (method == kDeflated && raw == 0) level = kBestSpeed;
  return own(file, filename, fileInfo, localExtra, localExtraSize, globalExtra, globalExtraSize,
             comment, method, level, raw, windowBits, memLevel, strategy, password, crcForCrypting,
             versionMadeBy, flagBase, zip64);
}

namespace tessary {

void UseFastDeflate(void* workbookLibrary) {
  minizipsOwn.store(reinterpret_cast<OpenMember>(dlsym(workbookLibrary, "zipOpenNewFileInZip4_64")),
                    std::memory_order_release);
}

}  // namespace tessary
