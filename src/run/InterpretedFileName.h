// The names of the files that a run writes: the interpreted file, or the
// comparison of several runs, and the workbook beside either; and back from
// a table's name to the annotation files that could have written it.
#pragma once

#include <string>
#include <vector>

namespace tessary {

// "InterpretedGrammar.txt" for exactly "Testing.txt"; otherwise "Interpreted"
// followed by annotationFileName.
std::string InterpretedFileName(const std::string& annotationFileName);

// The annotation file names whose InterpretedFileName or ComparedFileName is
// tableName, at most two: the text after "Interpreted" or "Compared", and
// "Testing.txt" for "InterpretedGrammar.txt". Empty for a name no run writes.
std::vector<std::string> AnnotationFileNamesFor(const std::string& tableName);

// The workbook beside the interpreted file: its name with the extension
// replaced by ".xlsx", or ".xlsx" added when it has none.
std::string WorkbookFileName(const std::string& annotationFileName);

// "Compared" followed by annotationFileName: the comparison of several runs.
std::string ComparedFileName(const std::string& annotationFileName);

// The workbook beside the comparison, named as WorkbookFileName names it.
std::string ComparedWorkbookFileName(const std::string& annotationFileName);

}  // namespace tessary
