// The C locale for the calling thread while the workbook library works: it
// prints numbers with printf, which follows the locale, and a workbook's XML
// wants a point in "2.5" and "0.7" whatever the user's locale says.
#pragma once

#include <locale.h>

#include <string>

namespace tessary {

class ClassicLocale {
 public:
  // From now on this thread formats and reads numbers as the C locale does;
  // the process's own locale, and every other thread's, stay as they are.
  // Throws "Out of memory" against reportPath when the C library cannot
  // make the locale, rather than let a comma into the workbook.
  explicit ClassicLocale(const std::string& reportPath);
  // Gives the thread back the locale it had.
  ~ClassicLocale();
  ClassicLocale(const ClassicLocale&) = delete;
  ClassicLocale& operator=(const ClassicLocale&) = delete;

 private:
  locale_t previous_;
};

}  // namespace tessary
