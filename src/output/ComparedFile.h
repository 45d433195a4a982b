// Writes the comparison table: the annotation file's rows with the weight
// and violations of each of several learner runs side by side, then the
// runs' parameters and whole-grammar Plogs.
//
// Layout, cells separated by TABs, lines ending CR LF as the interpreted
// file's do:
//   heading:    "Index", the annotation heading padded as the interpreted
//               file pads it, then "<run> Wght." and "<run> Viols." for each run
//   annotation: the row number, the trimmed line, and where any run selected
//               its constraint the padding and, for each run up to the last
//               that did, its weight and violations (two empty cells for a
//               run that did not)
//   parameter:  the row number, "zzzControlFile", then under each run's
//               "Wght." a SPACE and its next parameter line, for as many rows
//               as the longest parameters file has lines
//   closing:    the row number, "zzzzPlog of entire grammar", then each
//               run's whole-grammar Plog under its "Wght."
// No row ends in empty cells.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "output/ComparedRun.h"
#include "output/TableCopy.h"

namespace tessary {

struct ComparedFileJob {
  std::string OutputPath;  // the file written; also what failures of the output name
  // Writes the table to standard output as it is made instead of to OutputPath.
  bool ToStandardOutput = false;
  // When set, also takes every line; completed before the table takes its
  // name, and takes its own name after it.
  TableCopy* Copy = nullptr;
  // When set, called after the last line, before the copy is completed.
  std::function<void()> AfterLastLine;
};

// The heading of a run's column: "<run> Wght.", "<run> Viols.".
std::string ComparedWeightTitle(const std::string& runName);
std::string ComparedViolsTitle(const std::string& runName);

// Writes the comparison of runs, matched with annotation, at
// job.OutputPath. The file appears only when complete; on failure an older
// file of that name is left as it was. Throws FileError.
void WriteComparedFile(const ComparedFileJob& job, const ComparedAnnotation& annotation,
                       const std::vector<ComparedRun>& runs);

}  // namespace tessary
