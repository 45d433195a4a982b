// Line input over arbitrary bytes: the lines read, joined again with the line
// ends that were consumed and after the byte-order mark that was skipped, give
// back the file byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "text/FileError.h"
#include "text/LineReader.h"

using namespace tessary;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const testing::TempFolder folder;
  const std::string input(reinterpret_cast<const char*>(data), size);
  folder.Write("input.txt", input);
  const bool hasCr = input.find('\r') != std::string::npos;

  LineReader reader(folder / "input.txt");
  if (reader.Ends() != (hasCr ? LineEnds::CrOrCrLf : LineEnds::Lf)) std::abort();
  const bool mark = input.compare(0, 3, "\xEF\xBB\xBF") == 0;
  std::string joined = mark ? "\xEF\xBB\xBF" : "";
  while (!reader.AtEnd()) {
    const std::string_view line = reader.ReadLine();
    // A line never holds its own terminator.
    if (line.find(hasCr ? '\r' : '\n') != std::string_view::npos) std::abort();
    joined += line;
    switch (reader.LastTerminator()) {
      case Terminator::CrLf:
        joined += "\r\n";
        break;
      case Terminator::Cr:
        joined += '\r';
        break;
      case Terminator::Lf:
        joined += '\n';
        break;
      case Terminator::None:
        if (!reader.AtEnd()) std::abort();  // only the last line may lack one
        break;
    }
  }
  if (reader.StartsWithByteOrderMark() != mark || joined != input) std::abort();

  try {
    reader.ReadLine();
    std::abort();
  } catch (const FileError& e) {
    if (e.Kind() != ErrorKind::InputPastEndOfFile) std::abort();
  }
  return 0;
}
