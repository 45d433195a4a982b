// Coverage: the selected constraints that no line of the annotation file
// names, and so are missing from the interpreted file. The run asks about
// each of them at its end; a script can list them beforehand to add them to
// the annotation file as rows to fill in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/RunHost.h"
#include "run/RunSettings.h"
#include "text/Grammar.h"
#include "text/NameList.h"

namespace tessary {

enum class CoverageResult {
  Completed,  // every question was answered Yes, or none was asked
  AddAll,     // the user asked for every missing constraint to be added; nothing more was asked
  Ended,      // the answer No ended the program
};

// What answer to one question means for the check: nothing while it is
// Continue (the check asks on); otherwise the check's result, after ending
// the program through host for Stop.
std::optional<CoverageResult> ResultOfAnswer(RunHost::MissingAnswer answer, RunHost& host);

// Asks about each grammar entry not marked Annotated, in table order, until
// an answer other than Continue, and appends the name of each entry it asks
// about to asked.
CoverageResult CoverageCheck(const GrammarTable& grammar, const std::string& annotationFileName,
                             RunHost& host, NameList& asked);

struct MissingConstraints {
  std::vector<std::string> Names;  // in grammar order
  std::string LineEnd;             // "\r\n" when the annotation file holds a CR, else "\n"
  bool LastLineUnended = false;    // the annotation file's last line has no terminator
};

// Reads the grammar files of settings' learner folders and the annotation
// file and finds the grammar entries that a run would ask about, matched by
// the same index and key as the interpreted file's rows: for one folder,
// each such entry's name as its grammar gives them; for several, each name
// once, in the order of the runs. Writes no file. Throws FileError.
MissingConstraints ListMissingConstraints(const RunSettings& settings);

// ListMissingConstraints, with a failure reported through host instead; then
// it returns nothing.
std::optional<MissingConstraints> FindMissingConstraints(const RunSettings& settings,
                                                         RunHost& host);

// The rows that, appended to the annotation file, name each missing
// constraint: the name and a TAB, ending as the file's lines end, after a
// line end of its own when the file's last line has none. Empty when nothing
// is missing.
std::string MissingRows(const MissingConstraints& missing);

// Gives the bytes of MissingRows to write piece by piece, with no copy of
// the whole; write takes a std::string_view.
template <typename Write>
void WriteMissingRows(const MissingConstraints& missing, Write write) {
  if (missing.Names.empty()) return;
  if (missing.LastLineUnended) write(std::string_view(missing.LineEnd));
  for (const std::string& name : missing.Names) {
    write(std::string_view(name));
    write(std::string_view("\t"));
    write(std::string_view(missing.LineEnd));
  }
}

// Appends MissingRows of ListMissingConstraints to the annotation file of
// settings by replacing it with a complete new file (its permissions kept;
// one the user may not write is refused), and only while the name still
// gives the version read before the rows were listed: when it no longer
// does (an editor saved it meanwhile), throws ChangedWhileRead and leaves
// the file there alone. Throws FileError.
void AddMissingConstraints(const RunSettings& settings);

}  // namespace tessary
