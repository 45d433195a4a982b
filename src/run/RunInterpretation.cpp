#include "run/RunInterpretation.h"

#include "output/InterpretedFile.h"
#include "run/CoverageCheck.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"
#include "run/RunFailure.h"
#include "text/Grammar.h"
#include "text/Trace.h"

namespace tessary {

std::string CompletionCaption(const std::string& outputName) {
  return "Done.  The output file is in this folder, entitled " + outputName +
         ".  Click this button again to exit.";
}

void RunInterpretation(const RunSettings& settings, RunHost& host) {
  if (host.ReadAndSetRanOnce()) {
    host.EndProgram();
    return;
  }
  host.SetCaption("Working...");

  GrammarTable grammar;
  const std::string outputName = InterpretedFileName(settings.AnnotationFileName);
  const bool written = ReportingFailures(host, [&] {
    InterpretedFileJob job;
    job.AnnotationPath = settings.ProgramFolder + "/" + settings.AnnotationFileName;
    job.ParametersPath = settings.LearnerFolder + "/parameters.params";
    job.OutputPath = settings.OutputToStandardOutput ? kStandardOutputName
                     : settings.OutputPath.empty()   ? settings.ProgramFolder + "/" + outputName
                                                     : settings.OutputPath;
    job.ToStandardOutput = settings.OutputToStandardOutput;
    job.DecimalSeparator = settings.DecimalSeparator;

    if (settings.WriteLastFileRecord) {
      WriteLastFileRecord(settings.ProgramFolder, settings.AnnotationFileName);
    }
    grammar = ReadGrammar(settings.LearnerFolder);
    TraceResult trace = ReadTrace(settings.LearnerFolder);
    WriteInterpretedFile(job, grammar, trace.Table, trace.WholeGrammarPlog);
  });
  if (!written) return;

  if (!CoverageCheck(grammar, settings.AnnotationFileName, host)) return;
  host.SetCaption(CompletionCaption(outputName));
}

}  // namespace tessary
