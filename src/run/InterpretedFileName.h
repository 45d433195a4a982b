// The name of the interpreted file that a run writes, and back from it to the
// annotation files that could have written it.
#pragma once

#include <string>
#include <vector>

namespace tessary {

// "InterpretedGrammar.txt" for exactly "Testing.txt"; otherwise "Interpreted"
// followed by annotationFileName.
std::string InterpretedFileName(const std::string& annotationFileName);

// The annotation file names whose InterpretedFileName is interpretedFileName,
// at most two: the text after "Interpreted", and "Testing.txt" for
// "InterpretedGrammar.txt". Empty for a name no run writes.
std::vector<std::string> AnnotationFileNamesFor(const std::string& interpretedFileName);

// The workbook beside the interpreted file: its name with the extension
// replaced by ".xlsx", or ".xlsx" added when it has none.
std::string WorkbookFileName(const std::string& annotationFileName);

}  // namespace tessary
