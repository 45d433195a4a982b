// The grammar and trace readers on arbitrary file contents: a table, or one
// of the failures the readers know, and never anything else.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzFolder.h"
#include "text/FileError.h"
#include "text/Grammar.h"
#include "text/Trace.h"

using namespace tessary;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzFolder& folder = fuzz::Folder();
  folder.Write("grammar.txt", data, size);
  folder.Write("programtrace.txt", data, size);
  const size_t lines = fuzz::Lines(folder / "grammar.txt");

  try {
    const GrammarTable grammar = ReadGrammar(folder.Path());
    if (grammar.size() + 1 != lines) std::abort();  // one entry per line after the heading
    for (const GrammarEntry& entry : grammar) {
      if (!std::isfinite(entry.Weight) || entry.Annotated) std::abort();
    }
  } catch (const FileError& e) {
    if (e.Kind() == ErrorKind::InputPastEndOfFile ? lines != 0 : e.Kind() != ErrorKind::Overflow) {
      std::abort();
    }
  }

  const TraceResult trace = ReadTrace(folder.Path());
  if (trace.Table.size() > lines) std::abort();
  return 0;
}
