// The workbook library linked into the program, for a build that loads no
// shared library (the web page): the same functions, taken as linked.

#include "io/FileError.h"
#include "workbook/FastDeflate.h"
#include "workbook/XlsxLibrary.h"

namespace tessary {

XlsxLibrary OpenXlsxLibrary(const char*, const std::string&) {
  XlsxLibrary functions{};
  functions.handle = nullptr;
#define TESSARY_XLSX_TAKE(name) functions.name = &::name;
  TESSARY_XLSX_FUNCTIONS(TESSARY_XLSX_TAKE)
#undef TESSARY_XLSX_TAKE
  return functions;
}

const XlsxLibrary& TheXlsxLibrary(const std::string& reportPath) {
  static const XlsxLibrary linked = OpenXlsxLibrary(nullptr, reportPath);
  return linked;
}

// The linked library calls its own minizip, at zlib's default level.
void UseFastDeflate(void*) {}

}  // namespace tessary
