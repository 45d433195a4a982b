// The name of the interpreted file that a run writes.
#pragma once

#include <string>

namespace tessary {

// "InterpretedGrammar.txt" for exactly "Testing.txt"; otherwise "Interpreted"
// followed by annotationFileName.
std::string InterpretedFileName(const std::string& annotationFileName);

// The workbook beside the interpreted file: its name with the extension
// replaced by ".xlsx", or ".xlsx" added when it has none.
std::string WorkbookFileName(const std::string& annotationFileName);

}  // namespace tessary
