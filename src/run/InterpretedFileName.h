// The name of the interpreted file that a run writes.
#pragma once

#include <string>

#include "run/RunSettings.h"

namespace tessary {

// What failures of the table written to standard output name as their file.
inline constexpr const char* kStandardOutputName = "standard output";

// "InterpretedGrammar.txt" for exactly "Testing.txt"; otherwise "Interpreted"
// followed by annotationFileName.
std::string InterpretedFileName(const std::string& annotationFileName);

// The workbook beside the interpreted file: its name with the extension
// replaced by ".xlsx", or ".xlsx" added when it has none.
std::string WorkbookFileName(const std::string& annotationFileName);

// Where a run with settings writes the interpreted file: OutputPath when it
// is set, otherwise ProgramFolder + "/" + InterpretedFileName; on standard
// output, kStandardOutputName.
std::string InterpretedFilePath(const RunSettings& settings);

}  // namespace tessary
