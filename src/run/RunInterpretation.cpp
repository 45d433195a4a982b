#include "run/RunInterpretation.h"

#include <memory>
#include <vector>

#include "output/InterpretedFile.h"
#include "run/AnnotationCoverage.h"
#include "run/CompareRuns.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"
#include "run/ReplacedInputs.h"
#include "run/RunFailure.h"
#include "run/RunPaths.h"
#include "text/Grammar.h"
#include "text/Trace.h"
#include "workbook/InterpretedWorkbook.h"
#include "workbook/SheetName.h"

namespace tessary {
std::string CompletionCaption(const std::string& outputName) {
  return "Done.  The output file is in this folder, entitled " + outputName +
         ".  Click this button again to exit.";
}

RunOutcome RunInterpretation(const RunSettings& settings, RunHost& host) {
  RunOutcome outcome;
  if (host.ReadAndSetRanOnce()) {
    host.EndProgram();
    outcome.End = RunEnd::Exited;
    return outcome;
  }
  host.SetCaption("Working...");
  if (ComparesRuns(settings)) return CompareRuns(settings, host);

  GrammarTable grammar;
  const std::string outputName = InterpretedFileName(settings.AnnotationFileName);
  const RunPaths paths = PathsFor(settings);
  InterpretedFileJob job;
  job.AnnotationPath = paths.Annotation;
  job.ParametersPath = paths.Parameters;
  job.OutputPath = paths.Output;
  job.ToStandardOutput = settings.OutputToStandardOutput;
  job.DecimalSeparator = settings.DecimalSeparator;
  outcome.OutputPath = paths.Output;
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
  const bool written = ReportingFailures(host, [&] {
    RefuseToReplaceInputs({paths.Annotation, paths.Grammar, paths.Trace, paths.Parameters},
                          settings, paths);
    if (settings.WriteLastFileRecord)
      WriteLastFileRecord(paths.LastFileRecord, settings.AnnotationFileName);
    writeTable();
  });
  if (!written) return outcome;

  switch (CoverageCheck(grammar, settings.AnnotationFileName, host, outcome.Missing)) {
    case CoverageResult::Completed:
      break;
    case CoverageResult::AddAll:
      // The table is made again, so that it has rows for the names just added.
      if (!ReportingFailures(host, [&] {
            AddMissingConstraints(paths);
            writeTable();
          })) {
        return outcome;
      }
      break;
    case CoverageResult::Ended:
      outcome.End = RunEnd::Declined;
      return outcome;
  }
  host.SetCaption(CompletionCaption(outputName));
  outcome.End = RunEnd::Completed;
  return outcome;
}

}  // namespace tessary
