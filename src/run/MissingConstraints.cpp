/*
 * Finds the grammar entries an annotation file does not mark and appends them to it as rows to
 * fill in. ListMissingConstraints reads both files and notes how the annotation file's lines end;
 * FindMissingConstraints reports a failure through the host instead of throwing; MissingRows turns
 * the result into text.
 */
#include "run/MissingConstraints.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "output/AnnotationCoverage.h"
#include "output/StagedFile.h"
#include "run/RunFailure.h"
#include "text/FileError.h"
#include "text/Grammar.h"
#include "text/Platform.h"

namespace tessary {

MissingConstraints ListMissingConstraints(const RunSettings& settings) {
  MissingConstraints missing;
  GrammarTable grammar = ReadGrammar(settings.LearnerFolder);
  const AnnotationEnding ending =
      MarkAnnotatedEntries(settings.ProgramFolder + "/" + settings.AnnotationFileName, grammar);
  for (GrammarEntry& entry : grammar) {
    // Names are moved out of the grammar table, which is not used again.
    if (!entry.Annotated) missing.Names.push_back(std::move(entry.Name));
  }
  missing.LineEnd = ending.ends == LineEnds::CrOrCrLf ? "\r\n" : "\n";
  missing.LastLineUnended = ending.lastLineUnended;
  return missing;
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
  if (missing.Names.empty()) return rows;
  // Without this the first new row would join the file's last line: a file ending "x" with missing
  // name "c" and line end "\n" gets "x\nc\t\n".
  if (missing.LastLineUnended) rows += missing.LineEnd;
  for (const std::string& name : missing.Names) {
    rows += name;
    rows += '\t';
    rows += missing.LineEnd;
  }
  return rows;
}

void AddMissingConstraints(const RunSettings& settings) {
  const std::string path = settings.ProgramFolder + "/" + settings.AnnotationFileName;
  const std::string rows = MissingRows(ListMissingConstraints(settings));
  // With nothing missing the file is left untouched.
  if (rows.empty()) return;
  FileHandle in = OpenForReading(path);
  StagedFile out(path);
  char buffer[8192];
  size_t got;
  // The old contents are copied unchanged ahead of the rows.
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
    out.Writer().Write(std::string_view(buffer, got));
  }
  if (std::ferror(in.get())) throw ErrorFromErrno(errno, path);
  // The input is closed before Commit replaces the file at path.
  in.reset();
  out.Writer().Write(rows);
  out.Commit();
}

}  // namespace tessary
