// tessary-cli: the run without a window, for scripts and batches.
//
//   tessary-cli --learner-folder DIR --annotation-file NAME [--program-folder DIR]

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "run/CoverageCheck.h"
#include "run/InterpretedFileName.h"
#include "run/RunHost.h"
#include "run/RunInterpretation.h"
#include "text/Platform.h"

namespace {

constexpr const char* kUsage =
    "Usage: tessary-cli --learner-folder DIR --annotation-file NAME [--program-folder DIR]\n"
    "\n"
    "Joins DIR/grammar.txt, DIR/programtrace.txt and DIR/parameters.params with the\n"
    "annotation file NAME in the program folder (default: the working folder), and\n"
    "writes the interpreted file there. Prints the interpreted file's path.\n";

// Answers every coverage question Yes after printing it as a warning.
class CliHost : public tessary::RunHost {
 public:
  bool ReadAndSetRanOnce() override { return std::exchange(ranOnce_, true); }
  void SetCaption(const std::string&) override {}
  bool AskYesNo(const std::string& question) override {
    std::string warning = question;
    const std::string suffix = tessary::kContinueQuestion;
    if (warning.size() >= suffix.size() &&
        warning.compare(warning.size() - suffix.size(), suffix.size(), suffix) == 0) {
      warning.erase(warning.size() - suffix.size());
    }
    warning += '\n';
    std::fwrite(warning.data(), 1, warning.size(), stderr);
    return true;
  }
  // Only a No or a second run ends a run early, and the CLI gives neither.
  void EndProgram() override {}
  void ReportFailure(const std::string& message) override {
    const std::string line = "tessary-cli: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    failed_ = true;
  }
  bool Failed() const { return failed_; }

 private:
  bool ranOnce_ = false;
  bool failed_ = false;
};

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "tessary-cli: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> learnerFolder, annotationFile, programFolder;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::optional<std::string>* target = option == "--learner-folder"    ? &learnerFolder
                                         : option == "--annotation-file" ? &annotationFile
                                         : option == "--program-folder"  ? &programFolder
                                                                         : nullptr;
    if (target == nullptr) return UsageError("unknown option '" + option + "'");
    if (i + 1 >= argc) return UsageError("option '" + option + "' needs a value");
    if (target->has_value()) return UsageError("option '" + option + "' given twice");
    *target = argv[++i];
  }
  if (!learnerFolder) return UsageError("missing --learner-folder");
  if (!annotationFile) return UsageError("missing --annotation-file");

  // Buffered, because a grammar can leave thousands of constraints
  // unannotated; the buffer is flushed when main returns.
  static char errorBuffer[1 << 16];
  std::setvbuf(stderr, errorBuffer, _IOFBF, sizeof errorBuffer);

  tessary::RunSettings settings;
  settings.LearnerFolder = *learnerFolder;
  settings.AnnotationFileName = *annotationFile;
  settings.ProgramFolder = programFolder ? *programFolder : tessary::WorkingFolder();
  settings.WriteLastFileRecord = false;
  settings.DecimalSeparator = tessary::LocaleDecimalSeparator();

  CliHost host;
  tessary::RunInterpretation(settings, host);
  if (host.Failed()) return 1;
  const std::string path =
      settings.ProgramFolder + "/" + tessary::InterpretedFileName(settings.AnnotationFileName);
  std::printf("%s\n", path.c_str());
  return 0;
}
