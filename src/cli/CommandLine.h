// The command line of tessary-cli: what it is asked to do, and its usage text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessary::cli {

struct CliOptions {
  // Every --learner-folder in order: two or more compare their runs.
  std::vector<std::string> LearnerFolders;
  std::string AnnotationFileName;
  std::optional<std::string> ProgramFolder;  // the working folder when absent
  std::optional<std::string> Output;         // the interpreted file's path, "-" for standard output
  std::optional<std::string> Workbook;       // where the workbook goes too
  bool Missing = false;  // list the missing constraints instead of writing a file
  bool Strict = false;   // exit 3 when constraints are missing
  bool Quiet = false;    // no coverage warnings
};

// The value of --output that means standard output.
inline constexpr const char* kStandardOutputArgument = "-";

enum class Request { Run, Help, Version, UsageError };

struct CommandLine {
  Request What = Request::Run;
  CliOptions Options;        // for Run
  std::string UsageProblem;  // for UsageError, such as "missing --learner-folder"
};

// Reads the arguments that follow the program's name. Each option but
// --learner-folder is given at most once, its value as the next argument or after "=". --help, -h
// and
// --version are answered where they stand, whatever follows them.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// --help prints kSynopsis and kUsageDetails; a usage error prints the problem,
// kSynopsis and kHelpHint.
extern const char kSynopsis[];
extern const char kUsageDetails[];
extern const char kHelpHint[];

}  // namespace tessary::cli
