#include "run/MissingConstraints.h"

#include "output/AnnotationCoverage.h"
#include "run/RunFailure.h"
#include "text/Grammar.h"

namespace tessary {

std::optional<MissingConstraints> FindMissingConstraints(const RunSettings& settings,
                                                         RunHost& host) {
  MissingConstraints missing;
  const bool found = ReportingFailures(host, [&] {
    GrammarTable grammar = ReadGrammar(settings.LearnerFolder);
    const AnnotationEnding ending =
        MarkAnnotatedEntries(settings.ProgramFolder + "/" + settings.AnnotationFileName, grammar);
    for (GrammarEntry& entry : grammar) {
      if (!entry.Annotated) missing.Names.push_back(std::move(entry.Name));
    }
    missing.LineEnd = ending.ends == LineEnds::CrOrCrLf ? "\r\n" : "\n";
    missing.LastLineUnended = ending.lastLineUnended;
  });
  if (!found) return std::nullopt;
  return missing;
}

}  // namespace tessary
