// Writes the interpreted file: the annotation file's rows joined with the
// learner's grammar and trace columns, the parameters, and the closing Plog row.
#pragma once

#include <string>

#include "io/FileVersion.h"
#include "io/System.h"
#include "output/TableCopy.h"
#include "text/Grammar.h"
#include "text/Trace.h"

namespace tessary {

// Where the writer reads and writes, and how it writes numbers.
struct InterpretedFileJob {
  std::string AnnotationPath;
  // When set, the annotation file must be of it (FileInfo::SameVersionAs)
  // as opened, so that a table made of it again shows what an earlier one did.
  const FileInfo* AnnotationVersion = nullptr;
  std::string ParametersPath;
  // When set, the parameters file must be of it (FileVersion::Check) as
  // opened and as read to its end.
  FileVersion* ParametersVersion = nullptr;
  std::string OutputPath;  // the file written; also what failures of the output name
  // Writes the table to standard output as it is made instead of to OutputPath.
  bool ToStandardOutput = false;
  std::string DecimalSeparator = ".";
  // When set, also takes every line, is completed before the interpreted file
  // takes its name, and takes its own name after it.
  TableCopy* Copy = nullptr;
  // Writes the lines to Copy alone, and no file: OutputPath then only names
  // what failures of the copy concern. REQUIRES: Copy is set.
  bool CopyOnly = false;
};

// Writes job.OutputPath from the annotation file (read twice through one
// descriptor, never held whole; written over in place meanwhile, it fails the
// run) and the parameters file, and sets Annotated on every grammar entry
// that an annotation line names. The file appears only when complete; on
// failure an older file of that name is left as it was. On standard output,
// what was written before a failure stays written. Throws FileError.
void WriteInterpretedFile(const InterpretedFileJob& job, GrammarTable& grammar,
                          const TraceTable& trace, const std::string& wholeGrammarPlog);

}  // namespace tessary
