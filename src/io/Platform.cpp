/*
 * Asks the operating system for the running program's folders, its effective ids and the user's
 * decimal separator, falling back on the working folder, then on ".", or on "." for the separator,
 * wherever a call fails.
 */
#include "io/Platform.h"

#include <pwd.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tessary {

std::string ExecutableFolder() {
  std::error_code ec;
  // Linux's link to the running executable; where it cannot be read, the working folder stands in.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return WorkingFolder();
  return exe.parent_path().string();
}

std::string WorkingFolder() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : WorkingFolder();
}

unsigned RunnerUser() { return static_cast<unsigned>(geteuid()); }

unsigned RunnerGroup() { return static_cast<unsigned>(getegid()); }

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

std::string LocaleDecimalSeparator() {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied now, since the next setlocale call may overwrite the string that this one returned.
  std::string saved = previous ? previous : "C";
  std::string separator = ".";
  if (std::setlocale(LC_NUMERIC, "")) {
    const char* point = std::localeconv()->decimal_point;
    if (point && *point) separator = point;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  return separator;
}

}  // namespace tessary
