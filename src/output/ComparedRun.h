// One learner run's part of a comparison: for each annotation line the
// weight and violations cells that the run's own interpreted file writes for
// it, the run's parameter lines and whole-grammar Plog, and the constraints
// it selected. Gathered one run after another, so that only these cells,
// not the runs' tables, are held at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/File.h"
#include "io/FileVersion.h"
#include "io/System.h"
#include "text/LineReader.h"
#include "text/NameList.h"

namespace tessary {

// The annotation file that every run of a comparison is matched with: read
// once per run and once more for the table, each time from its start.
struct ComparedAnnotation {
  std::string Path;
  FileInfo Version;  // as the first read found it
  LineEnds Ends = LineEnds::Lf;
  int32_t MaxTabs = 0;  // the largest NumberOfTabs of its lines, heading included
};

// Opens the annotation file at path and scans it for its line ends and
// widest line. Throws FileError.
ComparedAnnotation ScanComparedAnnotation(const std::string& path);

// The annotation file opened again, checked by CheckComparedAnnotation.
// Throws FileError.
File ReopenComparedAnnotation(const ComparedAnnotation& annotation);

// Throws FileError "File changed while it was read" when file, open on the
// annotation file, is no longer the version first scanned.
void CheckComparedAnnotation(const File& file, const ComparedAnnotation& annotation);

struct ComparedRun {
  std::string Name;  // the run's name in headings and sheet names
  // For each annotation line after the heading, in order: 0 when the run
  // selected no constraint of the line's key, else 1 + the number of its
  // cells (Cells).
  std::vector<uint32_t> RowCells;
  // The cells "weight TAB viols" of each matched grammar entry, back to
  // back; cell k ends at CellEnds[k].
  std::string CellText;
  std::vector<size_t> CellEnds;
  std::vector<std::string> Parameters;  // the lines of parameters.params, as read
  std::string WholeGrammarPlog;
  // The grammar entries that no annotation line names, in grammar order;
  // the second of two entries of one name is always among them.
  NameList Missing;
  // Every constraint the run selected (the first entry of each name), in
  // grammar order, and its weight; only when asked for.
  NameList Selected;
  std::vector<float> SelectedWeights;
  // The versions of the run's grammar, trace and parameters files as
  // gathered: its sheet, made from them read again, must find them unchanged.
  FileVersion GrammarVersion, TraceVersion, ParametersVersion;

  // Gives back the memory of the cells and the selected constraints, once
  // the table and its chart are written.
  void ForgetCells();

  // The cells of row cell (a RowCells value other than 0).
  std::string_view Cells(uint32_t cell) const {
    const size_t start = cell == 1 ? 0 : CellEnds[cell - 2];
    return std::string_view(CellText).substr(start, CellEnds[cell - 1] - start);
  }
};

// The learner files of one run.
struct ComparedRunFiles {
  std::string Grammar;
  std::string Trace;
  std::string Parameters;
};

// Reads the run's grammar, trace and parameters files, taking their
// versions, and matches every annotation line with its grammar as the
// interpreted file does, with the same index and key, so that every cell is
// the one the run's own file writes. Keeps Selected only with keepSelected.
// Throws FileError, "File changed while it was read" for a file changed
// while it was read.
ComparedRun GatherComparedRun(const std::string& name, const ComparedRunFiles& files,
                              const ComparedAnnotation& annotation,
                              const std::string& decimalSeparator, bool keepSelected);

}  // namespace tessary
