#include "run/RunInterpretation.h"

#include <new>

#include "output/InterpretedFile.h"
#include "run/CoverageCheck.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"
#include "text/FileError.h"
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
  std::string outputName;
  try {
    if (settings.WriteLastFileRecord) {
      WriteLastFileRecord(settings.ProgramFolder, settings.AnnotationFileName);
    }
    grammar = ReadGrammar(settings.LearnerFolder);
    TraceResult trace = ReadTrace(settings.LearnerFolder);
    outputName = InterpretedFileName(settings.AnnotationFileName);
    WriteInterpretedFile(settings, outputName, grammar, trace.Table, trace.WholeGrammarPlog);
  } catch (const FileError& failure) {
    host.ReportFailure(failure.what());
    return;
  } catch (const std::bad_alloc&) {
    host.ReportFailure(KindText(ErrorKind::OutOfMemory));
    return;
  }

  if (!CoverageCheck(grammar, settings.AnnotationFileName, host)) return;
  host.SetCaption(CompletionCaption(outputName));
}

}  // namespace tessary
