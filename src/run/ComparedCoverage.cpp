#include "run/ComparedCoverage.h"

#include <unordered_map>
#include <unordered_set>

#include "io/System.h"
#include "io/TemporaryFile.h"
#include "run/RunPaths.h"

namespace tessary {

std::string ComparedCoverageWarning(std::string_view name, const std::vector<std::string>& runs,
                                    std::string_view annotationFileName) {
  std::string warning(kWarningBeforeName);
  warning += name;
  warning += " was present in the output of ";
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) warning += ", ";
    warning += runs[i];
  }
  warning += ", but not in the annotation file ";
  warning += annotationFileName;
  warning += kWarningEnd;
  return warning;
}

CoverageResult ComparedCoverageCheck(const std::vector<ComparedRun>& runs,
                                     const std::string& annotationFileName, RunHost& host,
                                     NameList& asked) {
  // Each name once, with every run that left it out.
  std::vector<std::string_view> names;
  std::unordered_map<std::string_view, std::vector<std::string>> selectedBy;
  for (const ComparedRun& run : runs) {
    std::unordered_set<std::string_view> ofThisRun;
    for (const std::string& name : run.Missing) {
      if (!ofThisRun.insert(name).second) continue;
      std::vector<std::string>& by = selectedBy[name];
      if (by.empty()) names.push_back(name);
      by.push_back(run.Name);
    }
  }
  for (const std::string_view name : names) {
    asked.Add(name);
    switch (
        host.AskAboutMissing(ComparedCoverageWarning(name, selectedBy.at(name), annotationFileName),
                             kContinueQuestion)) {
      case RunHost::MissingAnswer::Continue:
        continue;
      case RunHost::MissingAnswer::AddAll:
        return CoverageResult::AddAll;
      case RunHost::MissingAnswer::Stop:
        host.EndProgram();
        return CoverageResult::Ended;
    }
  }
  return CoverageResult::Completed;
}

MissingConstraints ListComparedMissing(const RunSettings& settings) {
  MissingConstraints all;
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < settings.ComparedFolders.size(); ++i) {
    MissingConstraints missing =
        ListMissingConstraints(PathsFor(settings, settings.ComparedFolders[i]));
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

void AddComparedMissing(const RunSettings& settings) {
  const std::string path = PathsFor(settings).Annotation;
  const std::string rows = MissingRows(ListComparedMissing(settings));
  if (rows.empty()) return;
  const File in = CurrentSystem().OpenForReading(path);
  TemporaryFile out(path);
  out.CopyFrom(in, path);
  out.Writer().Write(rows);
  out.Commit();
}

}  // namespace tessary
