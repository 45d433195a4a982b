#include "output/ComparedFile.h"

#include <algorithm>
#include <new>

#include "io/FileError.h"
#include "output/Padding.h"
#include "output/RowCounter.h"
#include "output/TableDestination.h"
#include "output/TableOutput.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

// The cells of the columns that a row gives each run (a weight, or a
// parameter line, or a Plog), written under each run's "Wght.": two TABs
// apart, as each run's "Viols." stands between, up to the last that is not
// empty. Nothing when all are empty.
template <typename FieldOf>
void WriteUnderWeights(TableOutput& out, size_t runs, int32_t maxTabs, FieldOf field) {
  size_t last = runs;
  while (last > 0 && field(last - 1).empty()) --last;
  if (last == 0) return;
  // From the row's second column out to the first run's "Wght.".
  out.WriteRepeated('\t', Padding(maxTabs, 0, 1));
  for (size_t run = 0; run < last; ++run) {
    if (run > 0) out.Write("\t\t");
    out.Write(field(run));
  }
}

}  // namespace

std::string ComparedWeightTitle(const std::string& runName) { return runName + " Wght."; }
std::string ComparedViolsTitle(const std::string& runName) { return runName + " Viols."; }

void WriteComparedFile(const ComparedFileJob& job, const ComparedAnnotation& annotation,
                       const std::vector<ComparedRun>& runs) {
  const std::string* current = &job.OutputPath;  // what running out of memory is blamed on
  try {
    TableDestination destination(job.OutputPath, job.ToStandardOutput, false, job.Copy);
    TableOutput& out = destination.Output();
    const int32_t maxTabs = annotation.MaxTabs;

    current = &annotation.Path;
    LineReader lines(ReopenComparedAnnotation(annotation), annotation.Path, annotation.Ends);
    const std::string_view heading = lines.ReadLine();  // a file of zero bytes fails here
    if (lines.StartsWithByteOrderMark()) out.Write("\xEF\xBB\xBF");
    out.Write("Index\t");
    out.Write(heading);
    out.WriteRepeated('\t', Padding(maxTabs, lines.LastTabs(), 0));
    for (const ComparedRun& run : runs) {
      out.Write('\t');
      out.Write(ComparedWeightTitle(run.Name));
      out.Write('\t');
      out.Write(ComparedViolsTitle(run.Name));
    }
    out.EndRow(RowKind::Heading);

    // Each run matched the lines of the version this pass reads, so each
    // has one cell for each; more or fewer lines mean the file changed.
    const auto changed = [&annotation] { return ChangedWhileRead(annotation.Path); };
    const size_t rows = runs.empty() ? 0 : runs.front().RowCells.size();
    for (const ComparedRun& run : runs) {
      if (run.RowCells.size() != rows) throw changed();
    }
    RowCounter row;
    size_t index = 0;  // the annotation row's place in each run's RowCells
    while (!lines.AtEnd()) {
      if (index >= rows) throw changed();
      const std::string_view line = Trim(lines.ReadLine());
      row.Next();
      out.Write(row.Text());
      out.Write('\t');
      out.Write(line);
      // The last run that selected the line's constraint; no cells after it.
      size_t last = runs.size();
      while (last > 0 && runs[last - 1].RowCells[index] == 0) --last;
      if (last > 0) {
        out.WriteRepeated('\t', Padding(maxTabs, lines.LastTabs(), 1));
        for (size_t r = 0; r < last; ++r) {
          if (r > 0) out.Write('\t');
          const uint32_t cell = runs[r].RowCells[index];
          if (cell == 0) {
            out.Write('\t');  // an empty weight and empty violations
          } else {
            out.Write(runs[r].Cells(cell));
          }
        }
      }
      out.EndRow(RowKind::Annotation);
      ++index;
    }
    CheckComparedAnnotation(lines.Source(), annotation);
    if (index != rows) throw changed();

    current = &job.OutputPath;
    size_t parameterRows = 0;
    for (const ComparedRun& run : runs) {
      parameterRows = std::max(parameterRows, run.Parameters.size());
    }
    std::string cell;
    for (size_t p = 0; p < parameterRows; ++p) {
      row.Next();
      out.Write(row.Text());
      out.Write("\tzzzControlFile");
      // Each line as the run's own file writes it: after one SPACE.
      WriteUnderWeights(out, runs.size(), maxTabs, [&](size_t r) -> std::string_view {
        if (p >= runs[r].Parameters.size()) return {};
        cell.assign(" ");
        cell += runs[r].Parameters[p];
        return cell;
      });
      out.EndRow(RowKind::Parameter);
    }
    row.Next();
    out.Write(row.Text());
    out.Write("\tzzzzPlog of entire grammar");
    WriteUnderWeights(out, runs.size(), maxTabs,
                      [&](size_t r) -> std::string_view { return runs[r].WholeGrammarPlog; });
    out.EndRow(RowKind::Closing);

    if (job.AfterLastLine) job.AfterLastLine();
    destination.Commit();
  } catch (const std::bad_alloc&) {
    throw FileError(ErrorKind::OutOfMemory, *current);
  }
}

}  // namespace tessary
