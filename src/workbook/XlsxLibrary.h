// The workbook library, loaded the first time a workbook is written. Loading
// it, and the cryptography library it needs, costs a run more than the rest
// of a short join; a run without a workbook never pays for it.
#pragma once

#include <xlsxwriter.h>

#include <string>

namespace tessary {

// The library's functions that the workbook calls, each named once: the
// struct below holds them and the loader looks each up by its name.
#define TESSARY_XLSX_FUNCTIONS(X) \
  X(workbook_new_opt)             \
  X(workbook_add_worksheet)       \
  X(workbook_add_format)          \
  X(workbook_close)               \
  X(lxw_workbook_free)            \
  X(format_set_bold)              \
  X(worksheet_freeze_panes)       \
  X(worksheet_write_number)       \
  X(worksheet_write_string)       \
  X(worksheet_autofilter)         \
  X(worksheet_set_column)         \
  X(workbook_add_chart)           \
  X(chart_add_series)             \
  X(chart_series_set_categories)  \
  X(chart_series_set_values)      \
  X(chart_series_set_name_range)  \
  X(chart_title_set_name)         \
  X(chart_axis_set_name)          \
  X(worksheet_insert_chart_opt)   \
  X(lxw_strerror)

// Those functions, under their own names.
struct XlsxLibrary {
  void* handle;  // dlopen's, for what else is looked up in the library
#define TESSARY_XLSX_MEMBER(name) decltype(&::name) name;
  TESSARY_XLSX_FUNCTIONS(TESSARY_XLSX_MEMBER)
#undef TESSARY_XLSX_MEMBER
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
