// The grammar and trace readers on arbitrary file contents: a table, or one
// of the failures the readers know, and never anything else.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "io/FileError.h"
#include "text/Grammar.h"
#include "text/LineReader.h"
#include "text/Trace.h"

using namespace tessary;

namespace {

// The number of lines in the file at path, by the reader's own rules.
size_t Lines(const std::string& path) {
  LineReader reader(path);
  size_t lines = 0;
  for (; !reader.AtEnd(); reader.ReadLine()) ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const testing::TempFolder folder;
  const std::string input(reinterpret_cast<const char*>(data), size);
  folder.Write("grammar.txt", input);
  folder.Write("programtrace.txt", input);
  const size_t lines = Lines(folder / "grammar.txt");

  try {
    const GrammarTable grammar = ReadGrammar(folder / "grammar.txt");
    if (grammar.size() + 1 != lines) std::abort();  // one entry per line after the heading
    for (const GrammarEntry& entry : grammar) {
      if (!std::isfinite(entry.Weight) || entry.Annotated) std::abort();
    }
  } catch (const FileError& e) {
    if (e.Kind() == ErrorKind::InputPastEndOfFile ? lines != 0 : e.Kind() != ErrorKind::Overflow) {
      std::abort();
    }
  }

  const TraceResult trace = ReadTrace(folder / "programtrace.txt");
  if (trace.Table.size() > lines) std::abort();
  return 0;
}
