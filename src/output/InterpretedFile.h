// Writes the interpreted file: the annotation file's rows joined with the
// learner's grammar and trace columns, the parameters, and the closing Plog row.
#pragma once

#include <string>

#include "run/RunSettings.h"
#include "text/Grammar.h"
#include "text/Trace.h"

namespace tessary {

// Writes settings.ProgramFolder + "/" + outputName from the annotation file
// (read twice, never held whole) and settings.LearnerFolder's parameters file,
// and sets Annotated on every grammar entry that an annotation line names.
// The file appears only when complete; on failure an older file of that name
// is left as it was. Throws FileError.
void WriteInterpretedFile(const RunSettings& settings, const std::string& outputName,
                          GrammarTable& grammar, const TraceTable& trace,
                          const std::string& wholeGrammarPlog);

}  // namespace tessary
