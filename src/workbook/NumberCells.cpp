// The workbook library's number cells, written here with the fewest digits
// that read back as the same double (CellNumber.h). Debian's
// libxlsxwriter.so.4 prints each with "%.16G": sixteen digits, which turn
// -812.44 into -812.4400000000001, and which 0.30000000000000004 does not
// even read back from.
//
// Why this is safe. The library writes a number cell with one call of
// fprintf, which its fortified build makes a call of glibc's __fprintf_chk
// through its PLT, with one of the two formats below and the cell's
// reference, its style (in the first) and its number. Each program has
// this unit compiled into it and exports __fprintf_chk (the core's build
// says so); the dynamic linker looks in the executable first, so every
// call of it in the process comes here, the library's and any other
// library's (a sanitizer's runtime, which defines it weakly, gives way
// too). A call with one of the two formats, the library's own spelling of
// a cell, is written as the library would write it but for the digits: the
// reference as "%s" prints it, the style as "%d" does, under the stream's
// lock. Every other call goes on, as it came, to glibc's __vfprintf_chk,
// which is what glibc's own __fprintf_chk does with its arguments. The
// library prints its other doubles (column widths, margins) with
// snprintf, which stays the C library's.
//
// Where the library's call does not come here (a library built with its
// own USE_DTOA_LIBRARY, or not fortified), it writes its cells its own
// way: the same cells, with its own digits. The web page's build of the
// library takes its cells' digits through that option of the library's
// instead (LinkedXlsxLibrary.cpp).
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "workbook/CellNumber.h"

extern "C" int __vfprintf_chk(FILE* __restrict stream, int flag, const char* __restrict format,
                              va_list args);

namespace {

// The library's formats of a number cell (worksheet.c's _write_number_cell).
constexpr char kStyledCell[] = "<c r=\"%s\" s=\"%d\"><v>%.16G</v></c>";
constexpr char kPlainCell[] = "<c r=\"%s\"><v>%.16G</v></c>";

char* Put(char* to, const char* text) {
  const size_t size = std::strlen(text);
  std::memcpy(to, text, size);
  return to + size;
}

// The cell that format (one of the two) prints with args, written at stream;
// returns the bytes written, or -1, as fprintf does.
int WriteCell(FILE* stream, bool styled, va_list args) {
  const char* const reference = va_arg(args, const char*);
  char after[64];  // what follows the reference: the style, then the number
  char* p = after;
  if (styled) {
    p = Put(p, "\" s=\"");
    p = std::to_chars(p, p + 11, va_arg(args, int)).ptr;  // "-2147483648" at most
  }
  p = Put(p, "\"><v>");
  p = tessary::WriteCellNumber(va_arg(args, double), p);
  p = Put(p, "</v></c>");
  const size_t referenceSize = std::strlen(reference);
  const size_t afterSize = static_cast<size_t>(p - after);
  flockfile(stream);
  const bool whole = fwrite_unlocked("<c r=\"", 1, 6, stream) == 6 &&
                     fwrite_unlocked(reference, 1, referenceSize, stream) == referenceSize &&
                     fwrite_unlocked(after, 1, afterSize, stream) == afterSize;
  funlockfile(stream);
  return whole ? static_cast<int>(6 + referenceSize + afterSize) : -1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int __fprintf_chk(FILE* __restrict stream,
                                                                    int flag,
                                                                    const char* __restrict format,
                                                                    ...) {
  va_list args;
  va_start(args, format);
  const bool styled = std::strcmp(format, kStyledCell) == 0;
  const int written = styled || std::strcmp(format, kPlainCell) == 0
                          ? WriteCell(stream, styled, args)
                          : __vfprintf_chk(stream, flag, format, args);
  va_end(args);
  return written;
}
