#include "run/RunInterpretation.h"

#include <memory>
#include <vector>

#include "io/FileError.h"
#include "io/Paths.h"
#include "output/InterpretedFile.h"
#include "run/AnnotationCoverage.h"
#include "run/FailureAdvice.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"
#include "run/LibreOfficeLock.h"
#include "run/RunFailure.h"
#include "run/RunPaths.h"
#include "text/Grammar.h"
#include "text/Trace.h"
#include "workbook/InterpretedWorkbook.h"
#include "workbook/SheetName.h"

namespace tessary {
namespace {

// Refuses, before anything is written, outputs that would replace an input
// or each other: a name like "a/../notes.txt" must not turn the user's
// annotation file into the table.
void RefuseToReplaceInputs(const RunSettings& settings, const RunPaths& paths) {
  const std::string inputs[] = {paths.Annotation, paths.Grammar, paths.Trace, paths.Parameters};
  std::vector<std::string> outputs;  // in the order they are written
  if (settings.WriteLastFileRecord) outputs.push_back(paths.LastFileRecord);
  if (!settings.OutputToStandardOutput) outputs.push_back(paths.Output);
  if (!paths.Workbook.empty()) outputs.push_back(paths.Workbook);
  if (settings.WriteLastFileRecord) outputs.push_back(paths.LastLearnerFolderRecord);
  for (const std::string& output : outputs) {
    for (const std::string& input : inputs) {
      if (NameSameFile(output, input)) throw FileError(ErrorKind::ReplacesInput, output);
    }
  }
  // A table streamed into its own annotation file would read itself for ever.
  if (settings.OutputToStandardOutput) {
    for (const std::string& input : inputs) {
      if (StandardOutputIs(input)) throw FileError(ErrorKind::ReplacesInput, paths.Output);
    }
    if (!paths.Workbook.empty() && StandardOutputIs(paths.Workbook)) {
      throw FileError(ErrorKind::ReplacesInput, paths.Workbook);
    }
  }
  for (size_t later = 1; later < outputs.size(); ++later) {
    for (size_t earlier = 0; earlier < later; ++earlier) {
      if (NameSameFile(outputs[earlier], outputs[later])) {
        throw FileError(ErrorKind::ReplacesInput, outputs[later]);
      }
    }
  }
}

// Warns of each output that LibreOffice has open, before any is written:
// it would go on showing the earlier one.
void WarnOfOutputsOpenInLibreOffice(const RunSettings& settings, const RunPaths& paths,
                                    RunHost& host) {
  if (!settings.OutputToStandardOutput && LibreOfficeHasOpen(paths.Output)) {
    host.Warn(OutputOpenInLibreOffice(paths.Output));
  }
  if (!paths.Workbook.empty() && LibreOfficeHasOpen(paths.Workbook)) {
    host.Warn(OutputOpenInLibreOffice(paths.Workbook));
  }
}

}  // namespace

std::string CompletionCaption(const std::string& outputName, const std::string& folder) {
  return "Done.  The output file is in this folder, " + folder + ", entitled " + outputName +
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
  const auto advice = [&](const FileError& failure) {
    return FailureAdvice(failure, settings, paths);
  };
  // A failed run wrote nothing that counts: it is not the one run of this start.
  const auto notCounted = [&host] { host.ClearRanOnce(); };
  const bool written = ReportingFailures(
      host,
      [&] {
        RefuseToReplaceInputs(settings, paths);
        WarnOfOutputsOpenInLibreOffice(settings, paths, host);
        if (settings.WriteLastFileRecord)
          WriteLastFileRecord(paths.LastFileRecord, settings.AnnotationFileName);
        writeTable();
      },
      advice);
  if (!written) {
    notCounted();
    return outcome;
  }

  switch (CoverageCheck(grammar, settings.AnnotationFileName, host, outcome.Missing)) {
    case CoverageResult::Completed:
      break;
    case CoverageResult::AddAll:
      // The table is made again, so that it has rows for the names just added.
      if (!ReportingFailures(
              host,
              [&] {
                // Said before the rows are written, so that the file can be
                // closed there first: its next save there would drop them.
                if (LibreOfficeHasOpen(paths.Annotation)) {
                  host.Warn(AnnotationOpenInLibreOffice(paths.Annotation));
                }
                AddMissingConstraints(paths);
                writeTable();
              },
              advice)) {
        notCounted();
        return outcome;
      }
      break;
    case CoverageResult::Ended:
      outcome.End = RunEnd::Declined;
      return outcome;
  }
  // Only a run that completed is worth starting from next time.
  if (settings.WriteLastFileRecord &&
      !ReportingFailures(
          host, [&] { WriteLastFileRecord(paths.LastLearnerFolderRecord, settings.LearnerFolder); },
          advice)) {
    notCounted();
    return outcome;
  }
  host.SetCaption(CompletionCaption(outputName, settings.ProgramFolder));
  outcome.End = RunEnd::Completed;
  return outcome;
}

}  // namespace tessary
