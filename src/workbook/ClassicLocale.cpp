#include "workbook/ClassicLocale.h"

#include <mutex>

#include "io/FileError.h"

namespace tessary {
namespace {

// Made once and kept for the process's life; a failed attempt is made again.
locale_t TheCLocale() {
  static std::mutex making;
  static locale_t c = static_cast<locale_t>(0);
  const std::lock_guard<std::mutex> lock(making);
  if (c == static_cast<locale_t>(0)) c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

ClassicLocale::ClassicLocale(const std::string& reportPath) {
  const locale_t c = TheCLocale();
  // "C" is built into the C library: only memory can be lacking.
  if (c == static_cast<locale_t>(0)) throw FileError(ErrorKind::OutOfMemory, reportPath);
  previous_ = uselocale(c);
}

ClassicLocale::~ClassicLocale() { uselocale(previous_); }

}  // namespace tessary
