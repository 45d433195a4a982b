// Line input: reads a text file one line at a time through a buffer of its own.
//
// A file that holds any CR ends its lines with CR LF or a lone CR, and a lone
// LF stays inside its line (cells written on Windows may hold one). A file
// without any CR ends its lines with LF. The last line needs no terminator.
// A UTF-8 byte-order mark at the very start of the file is not part of its
// first line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/Platform.h"

namespace tessary {

enum class LineEnds { CrOrCrLf, Lf };

// What ended the line last read.
enum class Terminator { None, Cr, CrLf, Lf };

class LineReader {
 public:
  // Opens path and judges its line ends by scanning it for a CR. Throws FileError.
  explicit LineReader(const std::string& path);
  // Opens path whose line ends are already known, without scanning it.
  LineReader(const std::string& path, LineEnds ends);

  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The end-of-file test: true when no byte remains.
  bool AtEnd();

  // The next line without its terminator, valid until the next call.
  // Throws FileError "Input past end of file" when AtEnd() is true.
  std::string_view ReadLine();

  Terminator LastTerminator() const { return lastTerminator_; }
  // True when the file starts with the UTF-8 byte-order mark EF BB BF.
  bool StartsWithByteOrderMark() const { return byteOrderMark_; }
  LineEnds Ends() const { return ends_; }
  const std::string& Path() const { return path_; }

  // The number of the line last read (the first line is 1).
  long LineNumber() const { return linesRead_; }

 private:
  bool Refill();
  void ScanForCr();
  void SkipByteOrderMark();

  std::string path_;
  FileHandle file_;
  LineEnds ends_ = LineEnds::Lf;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool firstChunk_ = true;  // the next chunk read is the file's first
  bool byteOrderMark_ = false;
  std::string spill_;  // holds a line that crosses the end of the buffer
  Terminator lastTerminator_ = Terminator::None;
  long linesRead_ = 0;
};

// How the lines of a whole file end, and the largest NumberOfTabs of any of
// its lines, found in one pass over the file.
struct TabScan {
  LineEnds ends = LineEnds::Lf;
  int32_t maxTabs = 0;
};
TabScan ScanTabs(const std::string& path);

}  // namespace tessary
