#include "run/AnnotationCoverage.h"

#include <string_view>
#include <unordered_set>

#include "io/FileError.h"
#include "io/Platform.h"
#include "io/StagedFile.h"
#include "io/System.h"
#include "output/ConstraintIndex.h"
#include "run/RunFailure.h"
#include "run/RunPaths.h"
#include "text/LineReader.h"
#include "text/Trace.h"

namespace tessary {

std::optional<CoverageResult> ResultOfAnswer(RunHost::MissingAnswer answer, RunHost& host) {
  switch (answer) {
    case RunHost::MissingAnswer::Continue:
      break;
    case RunHost::MissingAnswer::AddAll:
      return CoverageResult::AddAll;
    case RunHost::MissingAnswer::Stop:
      host.EndProgram();
      return CoverageResult::Ended;
  }
  return std::nullopt;
}

CoverageResult CoverageCheck(const GrammarTable& grammar, const std::string& annotationFileName,
                             RunHost& host, NameList& asked) {
  // A grammar can leave hundreds of thousands of entries unannotated: room
  // for the names of all of them first.
  size_t names = 0;
  size_t bytes = 0;
  for (const GrammarEntry& entry : grammar) {
    if (entry.Annotated) continue;
    ++names;
    bytes += entry.Name().size();
  }
  asked.Reserve(names, bytes);
  // Only the name changes from one question to the next.
  MissingConstraint missing{{}, annotationFileName};
  for (const GrammarEntry& entry : grammar) {
    if (entry.Annotated) continue;
    asked.Add(entry.Name());
    missing.Name = entry.Name();
    const auto result = ResultOfAnswer(host.AskAboutMissing(missing), host);
    if (result) return *result;
  }
  return CoverageResult::Completed;
}

namespace {

// The missing constraints of the run of paths, as its grammar gives them.
MissingConstraints MissingOfRun(const RunPaths& paths) {
  MissingConstraints missing;
  {
    GrammarTable grammar = ReadGrammar(paths.Grammar);
    const std::string& path = paths.Annotation;
    BlamingMemoryOn(path, [&] {
      // The writer marks the entries it matches; this marks the same ones
      // without the trace, whose entries mark nothing.
      const TraceTable noTrace;
      const ConstraintIndex index(grammar, noTrace, ".");
      LineReader annotation(path);
      annotation.ReadLine();  // the heading; a file of zero bytes fails here
      while (!annotation.AtEnd()) {
        const std::string_view line = annotation.ReadLine();
        const int32_t position =
            index.GrammarPosition(AnnotationKey(line, annotation.LastFirstTab()));
        if (position != 0) grammar[static_cast<size_t>(position - 1)].Annotated = true;
      }
      missing.LineEnd = annotation.Ends() == LineEnds::CrOrCrLf ? "\r\n" : "\n";
      missing.LastLineUnended = annotation.LastTerminator() == Terminator::None;
    });
    for (const GrammarEntry& entry : grammar) {
      if (!entry.Annotated) missing.Names.emplace_back(entry.Name());
    }
  }
  return missing;
}

}  // namespace

MissingConstraints ListMissingConstraints(const RunSettings& settings) {
  if (settings.LearnerFolders.size() <= 1) return MissingOfRun(PathsFor(settings));
  MissingConstraints all;
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < settings.LearnerFolders.size(); ++i) {
    MissingConstraints missing = MissingOfRun(PathsFor(settings, settings.LearnerFolders[i]));
    if (i == 0) {
      all.LineEnd = missing.LineEnd;
      all.LastLineUnended = missing.LastLineUnended;
    }
    for (std::string& name : missing.Names) {
      if (seen.insert(name).second) all.Names.push_back(std::move(name));
    }
  }
  return all;
}

std::optional<MissingConstraints> FindMissingConstraints(const RunSettings& settings,
                                                         RunHost& host) {
  MissingConstraints missing;
  if (!ReportingFailures(host, [&] { missing = ListMissingConstraints(settings); })) {
    return std::nullopt;
  }
  return missing;
}

std::string MissingRows(const MissingConstraints& missing) {
  std::string rows;
  WriteMissingRows(missing, [&rows](std::string_view piece) { rows += piece; });
  return rows;
}

void AddMissingConstraints(const RunSettings& settings) {
  const std::string path = PathsFor(settings).Annotation;
  System& system = CurrentSystem();
  // The version is taken before the rows are listed: the new file takes the
  // name only while the name still gives this file unchanged, so rows listed
  // from a later save, and any save made meanwhile, fail the step instead of
  // being lost.
  FileInfo version;
  const File in = system.OpenForReading(path, &version);
  const std::string rows = MissingRows(ListMissingConstraints(settings));
  if (rows.empty()) return;
  StagedFile out(path);
  out.CopyFrom(in, path);
  out.Writer().Write(rows);
  out.CommitIfStill(version);
}

}  // namespace tessary
