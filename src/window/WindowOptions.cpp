/*
 * Reads the window's command line in two passes: AnswerOwnOptions before QApplication exists,
 * RefuseLeftOverArguments once Qt has removed its own options.
 */
#include "WindowOptions.h"

#include <cstdio>
#include <string_view>

namespace tessary::window {
namespace {

const char kHelp[] =
    "Usage: tessary [Qt's options, such as -platform NAME]\n"
    "       tessary --help | --version\n"
    "\n"
    "Opens the window that joins a learner's files with an annotation file into\n"
    "one table; tessary-cli does the same without a window.\n"
    "\n"
    "  -h, --help   print this text\n"
    "  --version    print the version\n";

}  // namespace

std::optional<int> AnswerOwnOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The first of --version, --help or -h decides, and later arguments are not read; unknown
    // arguments before it are skipped, so "tessary -x --version" prints the version.
    const char* answer = arg == "--version"               ? "tessary " TESSARY_VERSION "\n"
                         : arg == "--help" || arg == "-h" ? kHelp
                                                          : nullptr;
    if (answer == nullptr) continue;
    const bool written = std::fputs(answer, stdout) >= 0;
    // Status 0 needs both the write and the flush to succeed; either one failing gives 1.
    return std::fflush(stdout) == 0 && written ? 0 : 1;
  }
  return std::nullopt;
}

std::optional<int> RefuseLeftOverArguments(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view arg = argv[1];
  std::fprintf(stderr, "tessary: %s '%s'; run 'tessary --help' for the options\n",
               arg.rfind('-', 0) == 0 ? "unknown option" : "unexpected argument", argv[1]);
  return 2;
}

}  // namespace tessary::window
