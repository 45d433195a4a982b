// The workbook library, loaded the first time a workbook is written. Loading
// it, and the cryptography library it needs, costs a run more than the rest
// of a short join; a run without a workbook never pays for it.
#pragma once

#include <xlsxwriter.h>

#include <string>

namespace tessary {

// The library's functions that the workbook calls, under their own names.
struct XlsxLibrary {
  void* handle;  // dlopen's, for what else is looked up in the library
  decltype(&::workbook_new_opt) workbook_new_opt;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet;
  decltype(&::workbook_add_format) workbook_add_format;
  decltype(&::workbook_close) workbook_close;
  decltype(&::lxw_workbook_free) lxw_workbook_free;
  decltype(&::format_set_bold) format_set_bold;
  decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
  decltype(&::worksheet_write_number) worksheet_write_number;
  decltype(&::worksheet_write_string) worksheet_write_string;
  decltype(&::worksheet_autofilter) worksheet_autofilter;
  decltype(&::worksheet_set_column) worksheet_set_column;
  decltype(&::lxw_strerror) lxw_strerror;
};

// Loads the shared library fileName (looked up as the dynamic linker looks
// up any) and finds its functions. Throws FileError against reportPath, the
// workbook being written, when it cannot be loaded or lacks a function.
XlsxLibrary OpenXlsxLibrary(const char* fileName, const std::string& reportPath);

// The workbook library that the build found the headers of, loaded once per
// process by the first call; later calls return the same. Throws as
// OpenXlsxLibrary does, and a later call tries again.
const XlsxLibrary& TheXlsxLibrary(const std::string& reportPath);

}  // namespace tessary
