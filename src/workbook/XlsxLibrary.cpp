#include "workbook/XlsxLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "io/FileError.h"

namespace tessary {

namespace {

// Each function by name, so that a library built without one fails here,
// with its name, and not at the first call.
template <typename Function>
void Find(void* library, const char* name, Function* function, std::string* missing) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  if (*function == nullptr && missing->empty()) *missing = name;
}

}  // namespace

XlsxLibrary OpenXlsxLibrary(const char* fileName, const std::string& reportPath) {
  // Local: the library's own symbols stay out of the process's global scope.
  // It is never unloaded, as the functions are kept.
  void* library = dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    throw FileError(
        ErrorKind::System, reportPath, 0,
        std::string("Cannot load the workbook library (") + (why ? why : fileName) + ")");
  }
  XlsxLibrary functions{};
  functions.handle = library;
  std::string missing;
  Find(library, "workbook_new_opt", &functions.workbook_new_opt, &missing);
  Find(library, "workbook_add_worksheet", &functions.workbook_add_worksheet, &missing);
  Find(library, "workbook_add_format", &functions.workbook_add_format, &missing);
  Find(library, "workbook_close", &functions.workbook_close, &missing);
  Find(library, "lxw_workbook_free", &functions.lxw_workbook_free, &missing);
  Find(library, "format_set_bold", &functions.format_set_bold, &missing);
  Find(library, "worksheet_freeze_panes", &functions.worksheet_freeze_panes, &missing);
  Find(library, "worksheet_write_number", &functions.worksheet_write_number, &missing);
  Find(library, "worksheet_write_string", &functions.worksheet_write_string, &missing);
  Find(library, "worksheet_autofilter", &functions.worksheet_autofilter, &missing);
  Find(library, "worksheet_set_column", &functions.worksheet_set_column, &missing);
  Find(library, "lxw_strerror", &functions.lxw_strerror, &missing);
  if (!missing.empty()) {
    dlclose(library);
    throw FileError(ErrorKind::System, reportPath, 0,
                    std::string("The workbook library ") + fileName + " lacks " + missing);
  }
  return functions;
}

const XlsxLibrary& TheXlsxLibrary(const std::string& reportPath) {
  static std::mutex loading;
  static XlsxLibrary loaded{};
  const std::lock_guard<std::mutex> lock(loading);
  if (loaded.handle == nullptr) loaded = OpenXlsxLibrary(TESSARY_XLSXWRITER_LIBRARY, reportPath);
  return loaded;
}

}  // namespace tessary
