#include "run/AnnotationCoverage.h"

#include "output/ConstraintIndex.h"
#include "run/RunFailure.h"
#include "text/FileError.h"
#include "text/LineReader.h"
#include "text/Trace.h"

namespace tessary {

std::string CoverageWarning(const std::string& name, const std::string& annotationFileName) {
  return "Caution:  the constraint " + name +
         " was present in the output file, but not in the annotation file " + annotationFileName +
         ".";
}

bool CoverageCheck(const GrammarTable& grammar, const std::string& annotationFileName,
                   RunHost& host) {
  for (const GrammarEntry& entry : grammar) {
    if (entry.Annotated) continue;
    if (!host.AskYesNo(CoverageWarning(entry.Name, annotationFileName) + kContinueQuestion)) {
      host.EndProgram();
      return false;
    }
  }
  return true;
}

std::optional<MissingConstraints> FindMissingConstraints(const RunSettings& settings,
                                                         RunHost& host) {
  MissingConstraints missing;
  const bool found = ReportingFailures(host, [&] {
    GrammarTable grammar = ReadGrammar(settings.LearnerFolder);
    const std::string path = settings.ProgramFolder + "/" + settings.AnnotationFileName;
    BlamingMemoryOn(path, [&] {
      // The writer marks the entries it matches; this marks the same ones
      // without the trace, whose entries mark nothing.
      const ConstraintIndex index(grammar, TraceTable(), ".");
      LineReader annotation(path);
      annotation.ReadLine();  // the heading; a file of zero bytes fails here
      while (!annotation.AtEnd()) {
        const std::string_view line = annotation.ReadLine();
        const int32_t position =
            index.Find(AnnotationKey(line, annotation.LastFirstTab())).grammarPosition;
        if (position != 0) grammar[static_cast<size_t>(position - 1)].Annotated = true;
      }
      missing.LineEnd = annotation.Ends() == LineEnds::CrOrCrLf ? "\r\n" : "\n";
      missing.LastLineUnended = annotation.LastTerminator() == Terminator::None;
    });
    for (GrammarEntry& entry : grammar) {
      if (!entry.Annotated) missing.Names.push_back(std::move(entry.Name));
    }
  });
  if (!found) return std::nullopt;
  return missing;
}

}  // namespace tessary
