#include "run/CompareRuns.h"

#include <memory>
#include <string>
#include <vector>

#include "io/FileError.h"
#include "io/Paths.h"
#include "output/ComparedFile.h"
#include "output/ComparedRun.h"
#include "output/InterpretedFile.h"
#include "run/ComparedCoverage.h"
#include "run/LibreOfficeLock.h"
#include "run/RunFailure.h"
#include "run/RunNames.h"
#include "run/RunPaths.h"
#include "text/Grammar.h"
#include "text/Trace.h"
#include "workbook/ComparedWorkbook.h"

namespace tessary {
namespace {

// The lines of one run's interpreted file, for that run's sheet of the
// comparison's workbook, which is completed and named with the whole.
class RunSheetRows : public TableCopy {
 public:
  explicit RunSheetRows(ComparedWorkbook& workbook) : workbook_(workbook) {}
  void AddRow(RowKind kind, std::string_view line) override { workbook_.AddRow(kind, line); }
  void Complete() override {}
  // The workbook the rows go to, which takes its name with the table.
  StagedFile& Staged() override { return workbook_.Staged(); }

 private:
  ComparedWorkbook& workbook_;
};

// Refuses a learner folder given twice, however it is spelled: the
// comparison would show one run as two.
void RefuseRepeatedFolders(const std::vector<std::string>& folders) {
  for (size_t later = 1; later < folders.size(); ++later) {
    for (size_t earlier = 0; earlier < later; ++earlier) {
      if (folders[earlier] == folders[later] || NameSameFile(folders[earlier], folders[later])) {
        throw FileError(ErrorKind::System, folders[later], 0, "Learner folder given twice");
      }
    }
  }
}

}  // namespace

RunOutcome CompareRuns(const RunSettings& settings, RunHost& host, const FailureAdviser& advice) {
  RunOutcome outcome;
  const std::vector<std::string>& folders = settings.LearnerFolders;
  const std::vector<std::string> names = RunNames(folders);
  const RunPaths paths = PathsFor(settings);
  std::vector<RunPaths> runPaths;
  std::vector<std::string> inputs = {paths.Annotation};
  for (const std::string& folder : folders) {
    const RunPaths& run = runPaths.emplace_back(PathsFor(settings, folder));
    inputs.insert(inputs.end(), {run.Grammar, run.Trace, run.Parameters});
  }

  std::vector<ComparedRun> runs;
  const auto writeTable = [&] {
    runs.clear();
    const ComparedAnnotation annotation = ScanComparedAnnotation(paths.Annotation);
    const bool withWorkbook = !paths.Workbook.empty();
    // One run after another: only its cells stay when the next is read.
    for (size_t r = 0; r < folders.size(); ++r) {
      const RunPaths& run = runPaths[r];
      runs.push_back(GatherComparedRun(names[r], {run.Grammar, run.Trace, run.Parameters},
                                       annotation, settings.DecimalSeparator, withWorkbook));
    }
    std::unique_ptr<ComparedWorkbook> workbook;
    if (withWorkbook) {
      workbook = std::make_unique<ComparedWorkbook>(
          paths.Workbook, runs, settings.DecimalSeparator,
          [&host](const std::string& notice) { host.Notice(notice); });
    }
    ComparedFileJob job;
    job.OutputPath = paths.Output;
    job.ToStandardOutput = settings.Table.IsStandardOutput();
    job.Copy = workbook.get();
    // Each run's sheet is the one its own workbook holds: made by the
    // run's own writer, from its files read again, one run at a time.
    job.AfterLastLine = [&] {
      if (!workbook) return;
      // The first sheet is written: of the runs, only the names they miss are needed now.
      for (ComparedRun& run : runs) run.ForgetCells();
      for (size_t r = 0; r < folders.size(); ++r) {
        workbook->StartRunSheet(r);
        // Of the versions the first sheet shows, or the sheets would disagree.
        GrammarTable grammar = ReadGrammar(runPaths[r].Grammar, &runs[r].GrammarVersion);
        const TraceResult trace = ReadTrace(runPaths[r].Trace, &runs[r].TraceVersion);
        RunSheetRows rows(*workbook);
        InterpretedFileJob sheet;
        sheet.AnnotationPath = paths.Annotation;
        // The sheets and the table are of one version of the annotation file.
        sheet.AnnotationVersion = &annotation.Version;
        sheet.ParametersPath = runPaths[r].Parameters;
        sheet.ParametersVersion = &runs[r].ParametersVersion;
        sheet.OutputPath = paths.Workbook;
        sheet.DecimalSeparator = settings.DecimalSeparator;
        sheet.Copy = &rows;
        sheet.CopyOnly = true;
        WriteInterpretedFile(sheet, grammar, trace.Table, trace.WholeGrammarPlog);
      }
    };
    WriteComparedFile(job, annotation, runs);
  };
  const bool written = ReportingFailures(
      host,
      [&] {
        RefuseRepeatedFolders(folders);
        BeforeWriting(inputs, settings, paths, host);
        writeTable();
      },
      advice);
  if (!written) return outcome;
  NameWrittenFiles(settings, paths, outcome);
  // The questions need only the names each run misses.
  for (ComparedRun& run : runs) run.ForgetCells();

  const CoverageResult result =
      ComparedCoverageCheck(runs, settings.AnnotationFileName, host, outcome.Missing);
  outcome.End = EndAfterCoverage(
      result, host,
      [&] {
        RefuseOutputsHeldByLibreOffice(settings, paths);
        WarnOfAnnotationOpenInLibreOffice(paths, host);
        AddMissingConstraints(settings);
        writeTable();
      },
      advice);
  return outcome;
}

}  // namespace tessary
