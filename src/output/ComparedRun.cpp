#include "output/ComparedRun.h"

#include <new>

#include "io/FileError.h"
#include "io/FileVersion.h"
#include "output/ConstraintIndex.h"
#include "text/Grammar.h"
#include "text/Trace.h"

namespace tessary {

ComparedAnnotation ScanComparedAnnotation(const std::string& path) {
  System& system = CurrentSystem();
  ComparedAnnotation annotation;
  annotation.Path = path;
  const File file = system.OpenForReading(path, &annotation.Version);
  const TabScan scan = ScanTabs(file, path);
  annotation.Ends = scan.ends;
  annotation.MaxTabs = scan.maxTabs;
  return annotation;
}

void CheckComparedAnnotation(const File& file, const ComparedAnnotation& annotation) {
  // Saved or written over between the reads, the file would give rows of
  // one version with the cells of another.
  CheckVersion(file, annotation.Version, annotation.Path);
}

File ReopenComparedAnnotation(const ComparedAnnotation& annotation) {
  File file = CurrentSystem().OpenForReading(annotation.Path);
  CheckComparedAnnotation(file, annotation);
  return file;
}

ComparedRun GatherComparedRun(const std::string& name, const ComparedRunFiles& files,
                              const ComparedAnnotation& annotation,
                              const std::string& decimalSeparator, bool keepSelected) {
  ComparedRun run;
  run.Name = name;
  GrammarTable grammar = ReadGrammar(files.Grammar, &run.GrammarVersion);
  // The trace is read as the run reads it, and fails as it would; of it the
  // comparison shows only the whole-grammar Plog, so its table goes at once.
  run.WholeGrammarPlog = ReadTrace(files.Trace, &run.TraceVersion).WholeGrammarPlog;

  const std::string* current = &annotation.Path;  // what running out of memory is blamed on
  try {
    const TraceTable noTrace;
    ConstraintIndex index(grammar, noTrace, decimalSeparator);
    LineReader lines(ReopenComparedAnnotation(annotation), annotation.Path, annotation.Ends);
    lines.ReadLine();  // the heading; a file of zero bytes fails here
    run.RowCells.reserve(lines.LinesLeftAtMost());
    std::vector<uint32_t> cellOf(grammar.size(), 0);  // by grammar position: 1 + its cell
    while (!lines.AtEnd()) {
      const std::string_view line = lines.ReadLine();
      const ConstraintIndex::Match match = index.Find(AnnotationKey(line, lines.LastFirstTab()));
      if (match.grammarPosition == 0) {
        run.RowCells.push_back(0);
        continue;
      }
      const size_t position = static_cast<size_t>(match.grammarPosition - 1);
      grammar[position].Annotated = true;
      if (cellOf[position] == 0) {
        if (run.CellEnds.size() >= UINT32_MAX - 1) throw std::bad_alloc();
        // The columns are weight TAB viols TAB position; the comparison shows the first two.
        run.CellText += match.grammarColumns.substr(0, match.grammarColumns.rfind('\t'));
        run.CellEnds.push_back(run.CellText.size());
        cellOf[position] = static_cast<uint32_t>(run.CellEnds.size());
      }
      run.RowCells.push_back(cellOf[position]);
    }
    CheckComparedAnnotation(lines.Source(), annotation);
    size_t missing = 0;
    size_t bytes = 0;
    for (const GrammarEntry& entry : grammar) {
      if (entry.Annotated) continue;
      ++missing;
      bytes += entry.Name().size();
    }
    run.Missing.Reserve(missing, bytes);  // kept for the whole comparison: no room to spare
    for (const GrammarEntry& entry : grammar) {
      if (!entry.Annotated) run.Missing.Add(entry.Name());
    }
    if (keepSelected) {
      for (size_t i = 0; i < grammar.size(); ++i) {
        const GrammarEntry& entry = grammar[i];
        if (index.GrammarPosition(entry.Name()) != static_cast<int32_t>(i + 1)) continue;
        run.Selected.Add(entry.Name());
        run.SelectedWeights.push_back(entry.Weight);
      }
    }
    run.RowCells.shrink_to_fit();

    current = &files.Parameters;
    LineReader parameters(files.Parameters);
    run.ParametersVersion.Check(parameters.Source(), files.Parameters);
    while (!parameters.AtEnd()) run.Parameters.emplace_back(parameters.ReadLine());
    run.ParametersVersion.Check(parameters.Source(), files.Parameters);
  } catch (const std::bad_alloc&) {
    throw FileError(ErrorKind::OutOfMemory, *current);
  }
  return run;
}

void ComparedRun::ForgetCells() {
  std::vector<uint32_t>().swap(RowCells);
  std::string().swap(CellText);
  std::vector<size_t>().swap(CellEnds);
  Selected = NameList();
  std::vector<float>().swap(SelectedWeights);
}

}  // namespace tessary
