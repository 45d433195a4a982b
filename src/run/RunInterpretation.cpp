#include "run/RunInterpretation.h"

#include <memory>
#include <vector>

#include "output/InterpretedFile.h"
#include "run/AnnotationCoverage.h"
#include "run/CompareRuns.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"
#include "run/LearnerFolderBox.h"
#include "run/LibreOfficeLock.h"
#include "run/ReplacedInputs.h"
#include "run/RunFailure.h"
#include "run/RunPaths.h"
#include "text/Grammar.h"
#include "text/Trace.h"
#include "workbook/InterpretedWorkbook.h"
#include "workbook/SheetName.h"

namespace tessary {
namespace {

// One learner run: up to the end of the coverage check, which a completed
// run leaves with End Completed for the caller to finish.
RunOutcome InterpretOneRun(const RunSettings& settings, const RunPaths& paths, RunHost& host,
                           const FailureAdviser& advice) {
  RunOutcome outcome;
  GrammarTable grammar;
  InterpretedFileJob job;
  job.AnnotationPath = paths.Annotation;
  job.ParametersPath = paths.Parameters;
  job.OutputPath = paths.Output;
  job.ToStandardOutput = settings.Table.IsStandardOutput();
  job.DecimalSeparator = settings.DecimalSeparator;
  const auto writeTable = [&] {
    grammar = ReadGrammar(paths.Grammar);
    TraceResult trace = ReadTrace(paths.Trace);
    std::unique_ptr<InterpretedWorkbook> workbook;
    if (!paths.Workbook.empty()) {
      workbook = std::make_unique<InterpretedWorkbook>(
          paths.Workbook, SheetName(settings.AnnotationFileName), settings.DecimalSeparator,
          [&host](const std::string& notice) { host.Notice(notice); });
    }
    job.Copy = workbook.get();
    WriteInterpretedFile(job, grammar, trace.Table, trace.WholeGrammarPlog);
  };
  const bool written = ReportingFailures(
      host,
      [&] {
        BeforeWriting({paths.Annotation, paths.Grammar, paths.Trace, paths.Parameters}, settings,
                      paths, host);
        writeTable();
      },
      advice);
  if (!written) return outcome;
  NameWrittenFiles(settings, paths, outcome);

  const CoverageResult result =
      CoverageCheck(grammar, settings.AnnotationFileName, host, outcome.Missing);
  outcome.End = EndAfterCoverage(
      result, host,
      [&] {
        // The outputs are this run's, but LibreOffice may have opened them meanwhile.
        RefuseOutputsHeldByLibreOffice(settings, paths);
        WarnOfAnnotationOpenInLibreOffice(paths, host);
        AddMissingConstraints(settings);
        writeTable();
      },
      advice);
  return outcome;
}

}  // namespace

void BeforeWriting(const std::vector<std::string>& inputs, const RunSettings& settings,
                   const RunPaths& paths, RunHost& host) {
  RefuseToReplaceInputs(inputs, settings, paths);
  GuardOutputsFromLibreOffice(settings, paths, host);
  if (settings.WriteLastFileRecord) {
    WriteLastFileRecord(paths.LastFileRecord, settings.AnnotationFileName);
  }
}

void NameWrittenFiles(const RunSettings& settings, const RunPaths& paths, RunOutcome& outcome) {
  const bool tableInProgramFolder = settings.Table.Where == OutputPlace::Kind::InProgramFolder;
  outcome.Table = {paths.Output, tableInProgramFolder ? TableName(settings) : paths.Output};
  if (paths.Workbook.empty()) return;
  const bool workbookInProgramFolder =
      settings.Workbook.Where == OutputPlace::Kind::InProgramFolder;
  outcome.Workbook = {paths.Workbook,
                      workbookInProgramFolder ? WorkbookName(settings) : paths.Workbook};
}

RunEnd EndAfterCoverage(CoverageResult result, RunHost& host,
                        const std::function<void()>& addAndWriteAgain,
                        const FailureAdviser& advice) {
  switch (result) {
    case CoverageResult::Completed:
      return RunEnd::Completed;
    case CoverageResult::AddAll:
      // The outputs are made again, so that they have rows for the names just added.
      return ReportingFailures(host, addAndWriteAgain, advice) ? RunEnd::Completed : RunEnd::Failed;
    case CoverageResult::Ended:
      break;
  }
  return RunEnd::Declined;
}

std::string CompletionCaption(const std::string& outputName, const std::string& folder) {
  // "." names no folder the user could find: the web page's files have none.
  const std::string where = folder == "." ? "" : ", " + folder;
  return "Done.  The output file is in this folder" + where + ", entitled " + outputName +
         ".  Click this button again to exit.";
}

RunOutcome RunInterpretation(const RunSettings& settings, RunHost& host) {
  if (host.ReadAndSetRanOnce()) {
    host.EndProgram();
    RunOutcome outcome;
    outcome.End = RunEnd::Exited;
    return outcome;
  }
  host.SetCaption("Working...");

  // A folder that holds several runs compares them; the record keeps the
  // folder as given, which holds any runs added to it later too.
  RunSettings run = settings;
  run.LearnerFolders = RunFolders(settings.LearnerFolders);
  const RunPaths paths = PathsFor(run);
  const FailureAdviser advice = [&](const FileError& failure) {
    return FailureAdvice(failure, run, paths);
  };
  RunOutcome outcome = ComparesRuns(run) ? CompareRuns(run, host, advice)
                                         : InterpretOneRun(run, paths, host, advice);
  // Only a run that completed is worth starting from next time.
  if (outcome.End == RunEnd::Completed && settings.WriteLastFileRecord &&
      !ReportingFailures(
          host,
          [&] {
            WriteLastFileRecord(paths.LastLearnerFolderRecord,
                                LearnerFolderBoxText(settings.LearnerFolders));
          },
          advice)) {
    outcome.End = RunEnd::Failed;
  }
  switch (outcome.End) {
    case RunEnd::Completed:
      host.SetCaption(CompletionCaption(TableName(run), settings.ProgramFolder));
      break;
    case RunEnd::Failed:
      // A failed run wrote nothing that counts: it is not the one run of this start.
      host.ClearRanOnce();
      break;
    case RunEnd::Declined:
    case RunEnd::Exited:
      break;
  }
  return outcome;
}

}  // namespace tessary
