#include "workbook/FastDeflate.h"

#include <dlfcn.h>

#include <atomic>

// Why this is safe. Debian's libxlsxwriter.so.4 calls minizip's
// zipOpenNewFileInZip4_64 in libminizip.so.1, once for each part of the
// workbook, with zlib's default level. The executable that links this unit
// defines the same symbol, and the linker exports it because a shared
// library in the link refers to it; the dynamic linker looks in the
// executable first, so the library's call comes here. This definition
// changes the level, nothing else, and hands every argument on, as it came,
// to minizip's own function, found with RTLD_NEXT: the next definition
// after the executable's. Nothing else in our processes calls minizip (of
// the libraries that the programs and Qt's plugins load, only the workbook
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

std::atomic<bool> fastDeflate{false};

OpenMember MinizipsOwn() {
  static const OpenMember own =
      reinterpret_cast<OpenMember>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
  return own;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int zipOpenNewFileInZip4_64(
    void* file, const char* filename, const void* fileInfo, const void* localExtra,
    unsigned int localExtraSize, const void* globalExtra, unsigned int globalExtraSize,
    const char* comment, int method, int level, int raw, int windowBits, int memLevel, int strategy,
    const char* password, unsigned long crcForCrypting, unsigned long versionMadeBy,
    unsigned long flagBase, int zip64) {
  const OpenMember own = MinizipsOwn();
  // A caller comes here only by calling minizip's function, so minizip is
  // loaded; were it not found, the library would fail the workbook with
  // minizip's error, and the run reports that and leaves nothing behind.
  if (own == nullptr) return kInternalError;
  // A raw member is already compressed, and a stored one not at all.
  if (fastDeflate.load(std::memory_order_relaxed) && method == kDeflated && raw == 0) {
    level = kBestSpeed;
  }
  return own(file, filename, fileInfo, localExtra, localExtraSize, globalExtra, globalExtraSize,
             comment, method, level, raw, windowBits, memLevel, strategy, password, crcForCrypting,
             versionMadeBy, flagBase, zip64);
}

namespace tessary {

void UseFastDeflate() { fastDeflate.store(true, std::memory_order_relaxed); }

}  // namespace tessary
