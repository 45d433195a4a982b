#include "run/RunInterpretation.h"

#include <memory>
#include <vector>

#include "io/FileError.h"
#include "io/Paths.h"
#include "output/InterpretedFile.h"
#include "run/AnnotationCoverage.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"
#include "run/RunFailure.h"
#include "text/Grammar.h"
#include "text/Trace.h"
#include "workbook/InterpretedWorkbook.h"
#include "workbook/SheetName.h"

namespace tessary {
namespace {

// Refuses, before anything is written, outputs that would replace an input
// or each other: a name like "a/../notes.txt" must not turn the user's
// annotation file into the table.
void RefuseToReplaceInputs(const RunSettings& settings, const InterpretedFileJob& job) {
  const std::string inputs[] = {job.AnnotationPath, GrammarFilePath(settings.LearnerFolder),
                                TraceFilePath(settings.LearnerFolder), job.ParametersPath};
  const std::string record = LastFileRecordPath(settings.ProgramFolder);
  std::vector<std::string> outputs;  // in the order they are written
  if (settings.WriteLastFileRecord) outputs.push_back(record);
  if (!job.ToStandardOutput) outputs.push_back(job.OutputPath);
  if (!settings.WorkbookPath.empty()) outputs.push_back(settings.WorkbookPath);
  for (const std::string& output : outputs) {
    for (const std::string& input : inputs) {
      if (NameSameFile(output, input)) throw FileError(ErrorKind::ReplacesInput, output);
    }
  }
  // A table streamed into its own annotation file would read itself for ever.
  if (job.ToStandardOutput) {
    for (const std::string& input : inputs) {
      if (StandardOutputIs(input)) throw FileError(ErrorKind::ReplacesInput, job.OutputPath);
    }
    if (!settings.WorkbookPath.empty() && StandardOutputIs(settings.WorkbookPath)) {
      throw FileError(ErrorKind::ReplacesInput, settings.WorkbookPath);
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

}  // namespace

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

  GrammarTable grammar;
  const std::string outputName = InterpretedFileName(settings.AnnotationFileName);
  InterpretedFileJob job;
  job.AnnotationPath = JoinPath(settings.ProgramFolder, settings.AnnotationFileName);
  job.ParametersPath = JoinPath(settings.LearnerFolder, "parameters.params");
  job.OutputPath = InterpretedFilePath(settings);
  job.ToStandardOutput = settings.OutputToStandardOutput;
  job.DecimalSeparator = settings.DecimalSeparator;
  outcome.OutputPath = job.OutputPath;
  const auto writeTable = [&] {
    grammar = ReadGrammar(settings.LearnerFolder);
    TraceResult trace = ReadTrace(settings.LearnerFolder);
    std::unique_ptr<InterpretedWorkbook> workbook;
    if (!settings.WorkbookPath.empty()) {
      workbook = std::make_unique<InterpretedWorkbook>(
          settings.WorkbookPath, SheetName(settings.AnnotationFileName), settings.DecimalSeparator,
          [&host](const std::string& notice) { host.Notice(notice); });
    }
    job.Copy = workbook.get();
    WriteInterpretedFile(job, grammar, trace.Table, trace.WholeGrammarPlog);
  };
  const bool written = ReportingFailures(host, [&] {
    RefuseToReplaceInputs(settings, job);
    if (settings.WriteLastFileRecord) {
      WriteLastFileRecord(settings.ProgramFolder, settings.AnnotationFileName);
    }
    writeTable();
  });
  if (!written) return outcome;

  switch (CoverageCheck(grammar, settings.AnnotationFileName, host, outcome.Missing)) {
    case CoverageResult::Completed:
      break;
    case CoverageResult::AddAll:
      // The table is made again, so that it has rows for the names just added.
      if (!ReportingFailures(host, [&] {
            AddMissingConstraints(settings);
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
