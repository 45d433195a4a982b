#include "cli/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tessary::cli {

const char kUsage[] =
    "Usage: tessary-cli --learner-folder DIR --annotation-file NAME [--program-folder DIR]\n"
    "                   [--strict] [--quiet]\n"
    "       tessary-cli --help | --version\n"
    "\n"
    "Joins DIR/grammar.txt, DIR/programtrace.txt and DIR/parameters.params with the\n"
    "annotation file NAME in the program folder (default: the working folder), and\n"
    "writes the interpreted file there. Prints the interpreted file's path.\n";

namespace {

// One option: either it takes a value or it is a flag.
struct Option {
  const char* Name;
  std::optional<std::string>* Value;
  bool* Flag;
};

CommandLine UsageError(std::string problem) {
  CommandLine line;
  line.What = Request::UsageError;
  line.UsageProblem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  CliOptions& options = line.Options;
  std::optional<std::string> learnerFolder, annotationFile;
  const Option known[] = {
      {"--learner-folder", &learnerFolder, nullptr},
      {"--annotation-file", &annotationFile, nullptr},
      {"--program-folder", &options.ProgramFolder, nullptr},
      {"--strict", nullptr, &options.Strict},
      {"--quiet", nullptr, &options.Quiet},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos) value = arg.substr(equals + 1);

    if (name == "--help" || name == "-h" || name == "--version") {
      if (value) return UsageError("option '" + name + "' takes no value");
      line.What = name == "--version" ? Request::Version : Request::Help;
      return line;
    }
    const Option* option = std::find_if(std::begin(known), std::end(known),
                                        [&](const Option& o) { return name == o.Name; });
    if (option == std::end(known)) return UsageError("unknown option '" + arg + "'");
    if (option->Flag != nullptr) {
      if (value) return UsageError("option '" + name + "' takes no value");
      if (*option->Flag) return UsageError("option '" + name + "' given twice");
      *option->Flag = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) return UsageError("option '" + name + "' needs a value");
      value = args[++i];
    }
    if (option->Value->has_value()) return UsageError("option '" + name + "' given twice");
    *option->Value = std::move(value);
  }

  if (!learnerFolder) return UsageError("missing --learner-folder");
  if (!annotationFile) return UsageError("missing --annotation-file");
  options.LearnerFolder = std::move(*learnerFolder);
  options.AnnotationFileName = std::move(*annotationFile);
  return line;
}

}  // namespace tessary::cli
