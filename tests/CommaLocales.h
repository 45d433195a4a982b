// The locales that write "2,5" for 2.5, for tests of what a program writes
// under them. A fresh Debian has no locale but C and C.UTF-8: each one is
// built here with localedef from the locales package's sources, once per
// test process, into a folder of its own that LOCPATH names.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "TempFolder.h"

namespace tessary::testing {

// Two locales with a decimal comma, of two languages.
inline const char* const kCommaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8"};

// While it lives, the process runs in the locale name as a program does that
// starts under LANG=name: the environment says so, and setlocale(LC_ALL, "")
// has taken it, as QApplication and the command line do.
class CommaLocale {
 public:
  explicit CommaLocale(const std::string& name) {
    problem_ = Build(name);
    if (!problem_.empty()) return;
    Save("LOCPATH");
    Save("LC_ALL");
    setenv("LOCPATH", Folder().Path().c_str(), 1);
    setenv("LC_ALL", name.c_str(), 1);
    if (std::setlocale(LC_ALL, "") == nullptr) {
      problem_ = "setlocale cannot take " + name + " from " + Folder().Path();
    }
  }
  ~CommaLocale() {
    for (const auto& [variable, value] : saved_) {
      if (value.first) {
        setenv(variable.c_str(), value.second.c_str(), 1);
      } else {
        unsetenv(variable.c_str());
      }
    }
    std::setlocale(LC_ALL, "C");
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // Why the locale could not be had; empty when it is in force.
  const std::string& Problem() const { return problem_; }

 private:
  static TempFolder& Folder() {
    static TempFolder folder;
    return folder;
  }

  // Builds name ("de_DE.UTF-8") in Folder() unless it is there; the reason
  // when it cannot be.
  static std::string Build(const std::string& name) {
    static std::map<std::string, std::string> built;  // name: the problem, or ""
    const auto found = built.find(name);
    if (found != built.end()) return found->second;
    const std::string language = name.substr(0, name.find('.'));
    const std::string source = "/usr/share/i18n/locales/" + language;
    std::string problem;
    if (!std::filesystem::exists(source)) {
      problem = "no locale source " + source + " (the locales package is missing)";
    } else {
      const std::string command =
          "localedef -i " + language + " -f UTF-8 '" + (Folder() / name) + "' >/dev/null 2>&1";
      // localedef says 1 for warnings about the sources alone; the locale is made.
      const int status = std::system(command.c_str());
      if (!std::filesystem::exists(Folder() / name + "/LC_NUMERIC")) {
        problem = "localedef could not build " + name + " (status " + std::to_string(status) + ")";
      }
    }
    built[name] = problem;
    return problem;
  }

  void Save(const std::string& variable) {
    const char* value = std::getenv(variable.c_str());
    saved_[variable] = {value != nullptr, value != nullptr ? value : ""};
  }

  std::string problem_;
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

}  // namespace tessary::testing
