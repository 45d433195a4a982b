// tessary-cli: the run without a window, for scripts and batches.
//
//   tessary-cli --learner-folder DIR --annotation-file NAME [--program-folder DIR]
//               [--output PATH | --missing] [--xlsx PATH] [--strict] [--quiet]
//   tessary-cli --learner-folder DIR --learner-folder DIR... --annotation-file NAME [...]

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CheckedStream.h"
#include "cli/CliHost.h"
#include "cli/CommandLine.h"
#include "cli/ProblemLine.h"
#include "io/InterruptCleanup.h"
#include "io/Paths.h"
#include "io/Platform.h"
#include "run/AnnotationCoverage.h"
#include "run/LearnerFolderBox.h"
#include "run/RunInterpretation.h"
#include "run/RunPaths.h"

namespace tessary::cli {
namespace {

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFailed = 1;  // also: standard output or standard error could not be written
constexpr int kUsageError = 2;
constexpr int kConstraintsMissing = 3;  // only with --strict

RunSettings SettingsFor(const CliOptions& options) {
  RunSettings settings;
  // As the run reads them, so that --missing and the checks of the output
  // paths see a folder that holds several runs as their comparison.
  settings.LearnerFolders = RunFolders(options.LearnerFolders);
  settings.AnnotationFileName = options.AnnotationFileName;
  settings.ProgramFolder = options.ProgramFolder ? *options.ProgramFolder : WorkingFolder();
  settings.WriteLastFileRecord = false;
  settings.DecimalSeparator = LocaleDecimalSeparator();
  if (options.Output == kStandardOutputArgument) {
    settings.Table = OutputPlace::StandardOutput();
  } else if (options.Output) {
    settings.Table = OutputPlace::File(*options.Output);
  }
  if (options.Workbook) settings.Workbook = OutputPlace::File(*options.Workbook);
  return settings;
}

int Interpret(const CliOptions& options, CheckedStream& out, CheckedStream& err) {
  const RunSettings settings = SettingsFor(options);
  CliHost host(err, options.Quiet);
  const RunOutcome outcome = RunInterpretation(settings, host);
  if (outcome.End != RunEnd::Completed) return kFailed;
  if (!settings.Table.IsStandardOutput()) {
    // --output's and --xlsx's PATH exactly as given.
    for (const WrittenFile* file : {&outcome.Table, &outcome.Workbook}) {
      if (file->Path.empty()) continue;
      out.Write(file->Path);
      out.Write("\n");
    }
  }
  return options.Strict && !outcome.Missing.empty() ? kConstraintsMissing : kDone;
}

// Prints the missing names as rows that ">> NAME" appends to the annotation
// file, ending as its own lines end, so that the file stays one file.
int ListMissing(const CliOptions& options, CheckedStream& out, CheckedStream& err) {
  CliHost host(err, options.Quiet);
  const RunSettings settings = SettingsFor(options);
  const std::optional<MissingConstraints> missing = FindMissingConstraints(settings, host);
  if (!missing) return kFailed;
  WriteMissingRows(*missing, [&out](std::string_view piece) { out.Write(piece); });
  return options.Strict && !missing->Names.empty() ? kConstraintsMissing : kDone;
}

// A usage problem that only the file system shows: an output path that
// names standard output (/dev/stdout, or the file it is redirected to), or a
// workbook named like the interpreted file itself. Empty when there is none.
std::string FileSystemProblem(const CliOptions& options) {
  if (options.Missing) return "";
  // A file takes its name only when complete, and a pipe or a terminal has
  // none to take; the table has a way of its own to stream there.
  if (options.Output && *options.Output != kStandardOutputArgument &&
      StandardOutputIs(*options.Output)) {
    return "option '--output' names standard output: use '--output -'";
  }
  if (!options.Workbook) return "";
  if (StandardOutputIs(*options.Workbook)) return "option '--xlsx' cannot write to standard output";
  const RunSettings settings = SettingsFor(options);
  if (settings.Table.IsStandardOutput()) return "";
  if (!NameSameFile(*options.Workbook, PathsFor(settings).Output)) return "";
  return "option '--xlsx' names the interpreted file";
}

int UsageError(const std::string& problem, CheckedStream& err) {
  WriteProblemLine(err, problem);
  err.Write(kSynopsis);
  err.Write(kHelpHint);
  return kUsageError;
}

int Answer(const CommandLine& line, CheckedStream& out, CheckedStream& err) {
  switch (line.What) {
    case Request::Help:
      out.Write(kSynopsis);
      out.Write(kUsageDetails);
      return kDone;
    case Request::Version:
      out.Write("tessary-cli " TESSARY_VERSION "\n");
      return kDone;
    case Request::UsageError:
      return UsageError(line.UsageProblem, err);
    case Request::Run:
      break;
  }
  if (const std::string problem = FileSystemProblem(line.Options); !problem.empty()) {
    return UsageError(problem, err);
  }
  return line.Options.Missing ? ListMissing(line.Options, out, err)
                              : Interpret(line.Options, out, err);
}

// Writes out what is still buffered, standard error first so that the
// warnings come before the path, and turns any failed write into kFailed.
int Finish(int status, CheckedStream& out, CheckedStream& err) {
  err.Flush();
  if (!out.Close()) {
    WriteProblemLine(err, out.FailureMessage());
    status = kFailed;
  }
  if (!err.Close()) status = kFailed;
  return status;
}

}  // namespace
}  // namespace tessary::cli

int main(int argc, char** argv) {
  // Before anything is written: an interrupt then leaves no temporary file,
  // and a write past the file size limit fails as "File too large" instead of
  // the signal ending the process without a word.
  tessary::PrepareForInterrupts();
  tessary::cli::CheckedStream out(tessary::StandardStream::Output, "standard output");
  tessary::cli::CheckedStream err(tessary::StandardStream::Error, "standard error");
  const tessary::cli::CommandLine line = tessary::cli::ParseCommandLine({argv + 1, argv + argc});
  return tessary::cli::Finish(tessary::cli::Answer(line, out, err), out, err);
}
