// tessary-cli: the run without a window, for scripts and batches.
//
//   tessary-cli --learner-folder DIR --annotation-file NAME [--program-folder DIR] ...

#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "cli/CheckedOutput.h"
#include "cli/CliHost.h"
#include "cli/CommandLine.h"
#include "run/InterpretedFileName.h"
#include "run/RunInterpretation.h"
#include "text/Platform.h"

namespace tessary::cli {
namespace {

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFailed = 1;  // also: standard output or standard error could not be written
constexpr int kUsageError = 2;
constexpr int kConstraintsMissing = 3;  // only with --strict

int Interpret(const CliOptions& options, CheckedOutput& out, CheckedOutput& err) {
  RunSettings settings;
  settings.LearnerFolder = options.LearnerFolder;
  settings.AnnotationFileName = options.AnnotationFileName;
  settings.ProgramFolder = options.ProgramFolder ? *options.ProgramFolder : WorkingFolder();
  settings.WriteLastFileRecord = false;
  settings.DecimalSeparator = LocaleDecimalSeparator();

  CliHost host(err, options.Quiet);
  RunInterpretation(settings, host);
  if (host.Failed()) return kFailed;
  out.Write(settings.ProgramFolder + "/" + InterpretedFileName(settings.AnnotationFileName));
  out.Write("\n");
  return options.Strict && host.MissingConstraints() > 0 ? kConstraintsMissing : kDone;
}

int Answer(const CommandLine& line, CheckedOutput& out, CheckedOutput& err) {
  switch (line.What) {
    case Request::Help:
      out.Write(kUsage);
      return kDone;
    case Request::Version:
      out.Write("tessary-cli " TESSARY_VERSION "\n");
      return kDone;
    case Request::UsageError:
      err.Write("tessary-cli: ");
      err.Write(line.UsageProblem);
      err.Write("\n");
      err.Write(kUsage);
      return kUsageError;
    case Request::Run:
      break;
  }
  return Interpret(line.Options, out, err);
}

// Writes out what is still buffered, standard error first so that the
// warnings come before the path, and turns any failed write into kFailed.
int Finish(int status, CheckedOutput& out, CheckedOutput& err) {
  err.Flush();
  if (!out.Close()) {
    err.Write("tessary-cli: ");
    err.Write(out.FailureMessage());
    err.Write("\n");
    status = kFailed;
  }
  if (!err.Close()) status = kFailed;
  return status;
}

}  // namespace
}  // namespace tessary::cli

int main(int argc, char** argv) {
  using namespace tessary::cli;
  // Past the file size limit a write then fails, and is reported as "File too
  // large", instead of the signal ending the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  ReserveClosedStandardStreams();
  CheckedOutput out(STDOUT_FILENO, "standard output");
  CheckedOutput err(STDERR_FILENO, "standard error");
  const int status = Answer(ParseCommandLine({argv + 1, argv + argc}), out, err);
  return Finish(status, out, err);
}
