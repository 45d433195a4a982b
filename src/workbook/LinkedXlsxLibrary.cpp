// The workbook library linked into the program, for a build that loads no
// shared library (the web page): the same functions, taken as linked.

#include "io/FileError.h"
#include "workbook/CellNumber.h"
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

// The digits of the linked library's number cells, as the programs write
// them (NumberCells.cpp). Its sheets are built with the library's own
// option for this function (web/CMakeLists.txt): each number cell then
// prints these digits with "%s" where it would print "%.16G", and writes
// the same bytes around them. The option's other callers in the sheets
// (formulas' results, validations, conditional formats) print numbers that
// no workbook of ours holds. Each caller's data has LXW_ATTR_32 bytes.
static_assert(tessary::kLongestCellNumber < LXW_ATTR_32, "room for the digits and a NUL");
// Its name in parentheses, as the library's headers, included here without
// the option, make it a macro of snprintf.
extern "C" int(lxw_sprintf_dbl)(char* data, double number) {
  *tessary::WriteCellNumber(number, data) = '\0';
  return 0;
}
