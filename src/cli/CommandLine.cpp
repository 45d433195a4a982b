/*
 * Holds the CLI's usage texts and turns the arguments into a CommandLine. Each argument is matched
 * against a table of known options whose pointers say where its value or flag lands, and the
 * combination is checked once all are read. The first problem found returns a UsageError line at
 * once, so a run reports only one problem. --help, -h and --version end the scan where they stand.
 * Learner folders are gathered in order in their own list.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tessary::cli {

const char kSynopsis[] =
    "Usage: tessary-cli --learner-folder DIR --annotation-file NAME [--program-folder DIR]\n"
    "                   [--output PATH | --missing] [--xlsx PATH] [--strict] [--quiet]\n"
    "       tessary-cli --learner-folder DIR --learner-folder DIR [--learner-folder DIR...]\n"
    "                   --annotation-file NAME [the same options]\n"
    "       tessary-cli --help | --version\n";

const char kHelpHint[] = "Run 'tessary-cli --help' for the options.\n";

// Starts with a blank line because it is printed right after kSynopsis.
const char kUsageDetails[] =
    "\n"
    "Joins DIR/grammar.txt, DIR/programtrace.txt and DIR/parameters.params with the\n"
    "annotation file NAME in the program folder (default: the working folder), and\n"
    "writes the interpreted file there. Prints the interpreted file's path. Each\n"
    "selected constraint that NAME does not mention is reported on stderr, and the\n"
    "run goes on. The file appears only when complete: a failed run leaves an\n"
    "earlier one as it was.\n"
    "\n"
    "Given more than once, --learner-folder compares those runs: the table,\n"
    "Compared followed by NAME, has each run's weight and violations side by\n"
    "side under headings named after its folder; each missing constraint is\n"
    "reported once, with the runs that selected it.\n"
    "\n"
    "  --learner-folder DIR    the folder the learner wrote its files in\n"
    "  --annotation-file NAME  the annotation file, in the program folder\n"
    "  --program-folder DIR    the folder of NAME and of the interpreted file\n"
    "  --output PATH           write the interpreted file at PATH instead (from\n"
    "                          the working folder), and print PATH as given\n"
    "  --output -              write the table to stdout as it is made, and print\n"
    "                          no path; after a failure (exit 1) what was already\n"
    "                          written stays written (a PATH such as /dev/stdout\n"
    "                          that names standard output is refused)\n"
    "  --xlsx PATH             write the same table at PATH too, as a workbook\n"
    "                          (numbers as numbers, annotations as text), and\n"
    "                          print PATH as given after the interpreted file's\n"
    "                          path, or nothing with --output -; never to\n"
    "                          standard output\n"
    "  --missing               write no file; print each selected constraint that\n"
    "                          NAME does not mention, in grammar order, followed\n"
    "                          by a TAB and NAME's line end, ready for >> NAME\n"
    "  --strict                exit 3 when NAME misses any selected constraint\n"
    "                          (after a complete output)\n"
    "  --quiet                 report no missing constraint on stderr\n"
    "  -h, --help              print this text\n"
    "  --version               print the version\n"
    "A value may also follow its option after \"=\": --output=PATH. No folder may\n"
    "be empty, and NAME, PATH and the program folder may hold no line break (CR\n"
    "or LF): the printed path is always one line.\n"
    "\n"
    "Exit status: 0 done; 1 failed, also when stdout or stderr could not be\n"
    "written; 2 usage error; 3 with --strict, constraints are missing.\n"
    "\n"
    "Examples, in the examples folder:\n"
    "  tessary-cli --learner-folder learner --annotation-file AnnotatedTempGrammar.txt\n"
    "  tessary-cli --learner-folder learner --annotation-file AnnotatedTempGrammar.txt \\\n"
    "      --output - | cut -f 2,5\n"
    "  tessary-cli --learner-folder learner --annotation-file AnnotatedTempGrammar.txt \\\n"
    "      --xlsx InterpretedAnnotatedTempGrammar.xlsx\n"
    "  cp AnnotatedTempGrammar.txt notes.txt\n"
    "  tessary-cli --learner-folder learner --annotation-file notes.txt --missing >>notes.txt\n"
    "  for dir in learner*/; do\n"
    "    tessary-cli --learner-folder \"$dir\" --annotation-file AnnotatedTempGrammar.txt \\\n"
    "        --output \"Interpreted-${dir%/}.txt\" --strict --quiet || echo \"$dir: exit $?\"\n"
    "  done\n";

namespace {

// One option: either it takes a value or it is a flag.
struct Option {
  const char* Name;
  // Where the option's value goes; null for a flag. Each entry of known sets exactly one of Value
  // and Flag.
  std::optional<std::string>* Value;
  bool* Flag;
};

// Options stay at their defaults. Callers return this line at once, so parsing stops at the first
// problem.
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
  std::vector<std::string> learnerFolders;
  // The pointers aim into options and into the locals, so a match writes straight where the value
  // belongs. learnerFolder is also recognised below by its address.
  const Option known[] = {
      {"--learner-folder", &learnerFolder, nullptr},
      {"--annotation-file", &annotationFile, nullptr},
      {"--program-folder", &options.ProgramFolder, nullptr},
      {"--output", &options.Output, nullptr},
      {"--xlsx", &options.Workbook, nullptr},
      {"--missing", nullptr, &options.Missing},
      {"--strict", nullptr, &options.Strict},
      {"--quiet", nullptr, &options.Quiet},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only an argument that begins with "--" is split, at its first '='. "--output=a=b" gives the
    // name "--output" and the value "a=b". "-h=x" stays whole and is then unknown.
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos) value = arg.substr(equals + 1);

    // Any arguments after these are never looked at, so "--help --bogus" still prints the help.
    if (name == "--help" || name == "-h" || name == "--version") {
      if (value) return UsageError("option '" + name + "' takes no value");
      line.What = name == "--version" ? Request::Version : Request::Help;
      return line;
    }
    const Option* option = std::find_if(std::begin(known), std::end(known),
                                        [&](const Option& o) { return name == o.Name; });
    // Quotes the whole argument, value included, such as "--outptu=x".
    if (option == std::end(known)) return UsageError("unknown option '" + arg + "'");
    if (option->Flag != nullptr) {
      if (value) return UsageError("option '" + name + "' takes no value");
      // A repeated flag is refused rather than ignored.
      if (*option->Flag) return UsageError("option '" + name + "' given twice");
      *option->Flag = true;
      continue;
    }
    // The next argument is taken whatever it looks like: in "--output --strict", the path is
    // "--strict".
    if (!value) {
      if (i + 1 >= args.size()) return UsageError("option '" + name + "' needs a value");
      value = args[++i];
    }
    // Each learner folder is a run; several are compared.
    if (option->Value == &learnerFolder) {
      // Checked here, for each folder, because learnerFolder is overwritten on every repeat and
      // the later checks see only the last one.
      if (value->empty()) return UsageError("option '--learner-folder' needs a value");
      learnerFolders.push_back(*value);
    } else if (option->Value->has_value()) {
      // Every value option except --learner-folder may appear once; "--output a --output=b" is
      // refused here.
      return UsageError("option '" + name + "' given twice");
    }
    *option->Value = std::move(value);
  }

  // Both options are required even when each one's value is only checked later.
  if (!learnerFolder) return UsageError("missing --learner-folder");
  if (!annotationFile) return UsageError("missing --annotation-file");
  // An empty folder would mean the root of the file system, as an unset
  // shell variable gives it.
  const std::pair<const char*, const std::optional<std::string>*> mustHoldSomething[] = {
      {"--learner-folder", &learnerFolder},
      {"--program-folder", &options.ProgramFolder},
      {"--output", &options.Output}};
  // Catches an empty value given after "=", as in "--output=", or given as an empty next argument.
  for (const auto& [name, value] : mustHoldSomething) {
    if (*value && (*value)->empty())
      return UsageError("option '" + std::string(name) + "' needs a value");
  }
  // The path printed is one line that a script reads: a line break in it
  // would make its first line name another file.
  const std::pair<const char*, const std::optional<std::string>*> oneLine[] = {
      {"--annotation-file", &annotationFile},
      {"--program-folder", &options.ProgramFolder},
      {"--output", &options.Output}};
  for (const auto& [name, value] : oneLine) {
    // Either a CR or an LF alone is enough to refuse the value.
    if (*value && (*value)->find_first_of("\r\n") != std::string::npos) {
      return UsageError("option '" + std::string(name) + "' holds a line break");
    }
  }
  // Checked after all arguments are read, so the order of the two options does not matter.
  if (options.Output && options.Missing) {
    return UsageError("options '--output' and '--missing' exclude each other");
  }
  // Kept apart from mustHoldSomething, which holds only the folders and --output.
  if (options.Workbook && options.Workbook->empty()) {
    return UsageError("option '--xlsx' needs a value");
  }
  // An unset optional compares unequal, so only an explicit "--xlsx -" or "--xlsx=-" is refused.
  if (options.Workbook == kStandardOutputArgument) {
    return UsageError("option '--xlsx' cannot write to standard output");
  }
  if (options.Workbook && options.Missing) {
    return UsageError("options '--xlsx' and '--missing' exclude each other");
  }
  // annotationFile is certain to be set here because of the check above.
  options.LearnerFolders = std::move(learnerFolders);
  options.AnnotationFileName = std::move(*annotationFile);
  return line;
}

}  // namespace tessary::cli
