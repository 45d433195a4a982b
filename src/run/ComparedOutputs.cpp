#include "run/ComparedOutputs.h"

#include <memory>
#include <string>
#include <vector>

#include "output/ComparedFile.h"
#include "output/ComparedRun.h"
#include "output/InterpretedFile.h"
#include "run/ComparedCoverage.h"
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

}  // namespace

ComparedOutputs::ComparedOutputs(const RunSettings& settings, const RunPaths& paths, RunHost& host)
    : settings_(settings), paths_(paths), host_(host), names_(RunNames(settings.LearnerFolders)) {
  for (const std::string& folder : settings.LearnerFolders) {
    runPaths_.push_back(PathsFor(settings, folder));
  }
}

void ComparedOutputs::Write() {
  const std::vector<std::string>& folders = settings_.LearnerFolders;
  const RunPaths& paths = paths_;
  std::vector<ComparedRun>& runs = runs_;
  runs.clear();
  const ComparedAnnotation annotation = ScanComparedAnnotation(paths.Annotation);
  const bool withWorkbook = !paths.Workbook.empty();
  // One run after another: only its cells stay when the next is read.
  for (size_t r = 0; r < folders.size(); ++r) {
    const RunPaths& run = runPaths_[r];
    runs.push_back(GatherComparedRun(names_[r], {run.Grammar, run.Trace, run.Parameters},
                                     annotation, settings_.DecimalSeparator, withWorkbook));
  }
  std::unique_ptr<ComparedWorkbook> workbook;
  if (withWorkbook) {
    workbook = std::make_unique<ComparedWorkbook>(
        paths.Workbook, runs, settings_.DecimalSeparator,
        [this](const std::string& notice) { host_.Notice(notice); });
  }
  ComparedFileJob job;
  job.OutputPath = paths.Output;
  job.ToStandardOutput = settings_.Table.IsStandardOutput();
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
      GrammarTable grammar = ReadGrammar(runPaths_[r].Grammar, &runs[r].GrammarVersion);
      const TraceResult trace = ReadTrace(runPaths_[r].Trace, &runs[r].TraceVersion);
      RunSheetRows rows(*workbook);
      InterpretedFileJob sheet;
      sheet.AnnotationPath = paths.Annotation;
      // The sheets and the table are of one version of the annotation file.
      sheet.AnnotationVersion = &annotation.Version;
      sheet.ParametersPath = runPaths_[r].Parameters;
      sheet.ParametersVersion = &runs[r].ParametersVersion;
      sheet.OutputPath = paths.Workbook;
      sheet.DecimalSeparator = settings_.DecimalSeparator;
      sheet.Copy = &rows;
      sheet.CopyOnly = true;
      WriteInterpretedFile(sheet, grammar, trace.Table, trace.WholeGrammarPlog);
    }
  };
  WriteComparedFile(job, annotation, runs);
}

CoverageResult ComparedOutputs::AskAboutMissing(RunHost& host, NameList& asked) {
  // The questions need only the names each run misses.
  for (ComparedRun& run : runs_) run.ForgetCells();
  return ComparedCoverageCheck(runs_, settings_.AnnotationFileName, host, asked);
}

}  // namespace tessary
