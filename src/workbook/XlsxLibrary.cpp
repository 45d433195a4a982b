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
#define TESSARY_XLSX_FIND(name) Find(library, #name, &functions.name, &missing);
  TESSARY_XLSX_FUNCTIONS(TESSARY_XLSX_FIND)
#undef TESSARY_XLSX_FIND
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
