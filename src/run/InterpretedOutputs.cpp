/*
 * Reads the run's grammar and trace afresh on each Write, then streams the interpreted file and,
 * when a workbook path is set, copies it into a one-sheet workbook. The grammar is kept so that a
 * later AskAboutMissing questions the entries as that Write left them.
 */
#include "run/InterpretedOutputs.h"

#include <memory>

#include "output/InterpretedFile.h"
#include "text/Trace.h"
#include "workbook/InterpretedWorkbook.h"
#include "workbook/SheetName.h"

namespace tessary {

void InterpretedOutputs::Write() {
  // Kept in the member, not a local, because AskAboutMissing reads it after Write returns.
  grammar_ = ReadGrammar(paths_.Grammar);
  TraceResult trace = ReadTrace(paths_.Trace);
  std::unique_ptr<InterpretedWorkbook> workbook;
  if (!paths_.Workbook.empty()) {
    workbook = std::make_unique<InterpretedWorkbook>(
        paths_.Workbook, SheetName(settings_.AnnotationFileName), settings_.DecimalSeparator,
        [this](const std::string& notice) { host_.Notice(notice); });
  }
  InterpretedFileJob job;
  job.AnnotationPath = paths_.Annotation;
  job.ParametersPath = paths_.Parameters;
  job.OutputPath = paths_.Output;
  job.ToStandardOutput = settings_.Table.IsStandardOutput();
  job.DecimalSeparator = settings_.DecimalSeparator;
  job.Copy = workbook.get();
  WriteInterpretedFile(job, grammar_, trace.Table, trace.WholeGrammarPlog);
}

CoverageResult InterpretedOutputs::AskAboutMissing(RunHost& host, NameList& asked) {
  return CoverageCheck(grammar_, settings_.AnnotationFileName, host, asked);
}

}  // namespace tessary
