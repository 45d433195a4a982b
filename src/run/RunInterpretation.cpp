#include "run/RunInterpretation.h"

#include <memory>
#include <string>
#include <vector>

#include "io/FileError.h"
#include "io/Paths.h"
#include "run/AnnotationCoverage.h"
#include "run/ComparedOutputs.h"
#include "run/InterpretedOutputs.h"
#include "run/LastFileRecord.h"
#include "run/LearnerFolderBox.h"
#include "run/LibreOfficeLock.h"
#include "run/ReplacedInputs.h"
#include "run/RunFailure.h"
#include "run/RunOutputs.h"
#include "run/RunPaths.h"

namespace tessary {
namespace {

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

// What every run does before it writes its outputs: refuses outputs of
// paths that would replace one of its inputs or each other or that a
// LibreOffice of this computer holds open, warns of outputs with
// LibreOffice's lock file beside them, and rewrites the last-file record
// when settings ask for it. Throws FileError.
void BeforeWriting(const RunSettings& settings, const RunPaths& paths, RunHost& host) {
  RefuseRepeatedFolders(settings.LearnerFolders);
  std::vector<std::string> inputs = {paths.Annotation};
  for (const std::string& folder : settings.LearnerFolders) {
    const RunPaths run = PathsFor(settings, folder);
    inputs.insert(inputs.end(), {run.Grammar, run.Trace, run.Parameters});
  }
  RefuseToReplaceInputs(inputs, settings, paths);
  GuardOutputsFromLibreOffice(settings, paths, host);
  if (settings.WriteLastFileRecord) {
    WriteLastFileRecord(paths.LastFileRecord, settings.AnnotationFileName);
  }
}

// The outputs, once written, as RunOutcome names them.
void NameWrittenFiles(const RunSettings& settings, const RunPaths& paths, RunOutcome& outcome) {
  const bool tableInProgramFolder = settings.Table.Where == OutputPlace::Kind::InProgramFolder;
  outcome.Table = {paths.Output, tableInProgramFolder ? TableName(settings) : paths.Output};
  if (paths.Workbook.empty()) return;
  const bool workbookInProgramFolder =
      settings.Workbook.Where == OutputPlace::Kind::InProgramFolder;
  outcome.Workbook = {paths.Workbook,
                      workbookInProgramFolder ? WorkbookName(settings) : paths.Workbook};
}

// The run of settings' learner folders, whatever their number, up to the
// end of the coverage check, which a completed run leaves with End
// Completed for the caller to finish: writes the outputs, asks about what
// the annotation file lacks and, after Add Missing, adds it and writes them
// again. A failure is reported through host with advice's line.
RunOutcome WriteAndAsk(const RunSettings& settings, const RunPaths& paths, RunOutputs& outputs,
                       RunHost& host, const FailureAdviser& advice) {
  RunOutcome outcome;
  const bool written = ReportingFailures(
      host,
      [&] {
        BeforeWriting(settings, paths, host);
        outputs.Write();
      },
      advice);
  if (!written) return outcome;
  NameWrittenFiles(settings, paths, outcome);
  switch (outputs.AskAboutMissing(host, outcome.Missing)) {
    case CoverageResult::Completed:
      outcome.End = RunEnd::Completed;
      break;
    case CoverageResult::AddAll:
      // The outputs are made again, so that they have rows for the names just added.
      outcome.End = ReportingFailures(
                        host,
                        [&] {
                          // The outputs are this run's, but LibreOffice may have opened them
                          // meanwhile.
                          RefuseOutputsHeldByLibreOffice(settings, paths);
                          WarnOfAnnotationOpenInLibreOffice(paths, host);
                          AddMissingConstraints(settings);
                          outputs.Write();
                        },
                        advice)
                        ? RunEnd::Completed
                        : RunEnd::Failed;
      break;
    case CoverageResult::Ended:
      outcome.End = RunEnd::Declined;
      break;
  }
  return outcome;
}

}  // namespace

std::string CompletionCaption(const std::string& outputName, const std::string& folder) {
  // "." names no folder the user could find: the web page's files have none.
  const std::string where = folder == "." ? "" : ", " + folder;
  return "Done.  The output file is in this folder" + where + ", entitled " + outputName +
         ".  Click this button again to exit.";
}

RunOutcome RunInterpretation(const RunSettings& settings, RunHost& host) {
  if (host.ReadAndSetRanOnce()) {
    host.EndProgram();
    RunOutcome outcome;
    outcome.End = RunEnd::Exited;
    return outcome;
  }
  host.SetCaption("Working...");

  // A folder that holds several runs compares them; the record keeps the
  // folder as given, which holds any runs added to it later too.
  RunSettings run = settings;
  run.LearnerFolders = RunFolders(settings.LearnerFolders);
  const RunPaths paths = PathsFor(run);
  const FailureAdviser advice = [&](const FileError& failure) {
    return FailureAdvice(failure, run, paths);
  };
  std::unique_ptr<RunOutputs> outputs;
  if (ComparesRuns(run)) {
    outputs = std::make_unique<ComparedOutputs>(run, paths, host);
  } else {
    outputs = std::make_unique<InterpretedOutputs>(run, paths, host);
  }
  RunOutcome outcome = WriteAndAsk(run, paths, *outputs, host, advice);
  // Only a run that completed is worth starting from next time.
  if (outcome.End == RunEnd::Completed && settings.WriteLastFileRecord &&
      !ReportingFailures(
          host,
          [&] {
            WriteLastFileRecord(paths.LastLearnerFolderRecord,
                                LearnerFolderBoxText(settings.LearnerFolders));
          },
          advice)) {
    outcome.End = RunEnd::Failed;
  }
  switch (outcome.End) {
    case RunEnd::Completed:
      host.SetCaption(CompletionCaption(TableName(run), settings.ProgramFolder));
      break;
    case RunEnd::Failed:
      // A failed run wrote nothing that counts: it is not the one run of this start.
      host.ClearRanOnce();
      break;
    case RunEnd::Declined:
    case RunEnd::Exited:
      break;
  }
  return outcome;
}

}  // namespace tessary
