// Line input: reads a text file one line at a time, straight from a memory
// map of the file.
//
// A file that holds any CR ends its lines with CR LF or a lone CR, and a lone
// LF stays inside its line (cells written on Windows may hold one). A file
// without any CR ends its lines with LF. The last line needs no terminator.
// A UTF-8 byte-order mark at the very start of the file is not part of its
// first line.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "io/File.h"
#include "io/MappedFile.h"
#include "text/LineScan.h"

namespace tessary {

enum class LineEnds { CrOrCrLf, Lf };

// What ended the line last read.
enum class Terminator { None, Cr, CrLf, Lf };

// Lines read at once, for a caller that walks them itself: one span each
// (LineSpan: its end, its first TAB, its TABs), the first starting at start,
// each after it where the terminator of the one before ends (After).
struct LineBatch {
  const char* start = nullptr;
  const LineSpan* lines = nullptr;
  size_t count = 0;
  bool crLf = false;  // a CR may have an LF after it, which ends the line too

  // Where the line after the one that span describes starts.
  // REQUIRES: span is one of lines, but not the last one.
  const char* After(const LineSpan& span) const {
    // Safe: the next line's stop byte comes after span's, so the byte after
    // span's stop is in the file.
    const char* next = span.end + 1;  // a line in a batch ends at its stop byte
    return crLf && *next == '\n' ? next + 1 : next;
  }
};

class LineReader {
 public:
  // Opens path and judges its line ends by scanning it for a CR. Throws FileError.
  explicit LineReader(const std::string& path);
  // The same for a file of at most largest bytes: a larger one is refused
  // ("File too large") before its lines are scanned.
  LineReader(const std::string& path, size_t largest);
  // Opens path whose line ends are already known, without scanning it.
  LineReader(const std::string& path, LineEnds ends);
  // Reads file, open on path, whose line ends are already known; a file of
  // more than largest bytes is refused.
  LineReader(File file, const std::string& path, LineEnds ends,
             size_t largest = std::numeric_limits<size_t>::max());

  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The end-of-file test: true when no byte remains. Throws FileError when
  // the file shrank while it was read.
  bool AtEnd() {
    if (pos_ != end_) return false;
    map_.CheckAtEnd(linesRead_);
    return true;
  }

  // The next line without its terminator, valid until the next call.
  // Throws FileError "Input past end of file" when AtEnd() is true.
  std::string_view ReadLine();

  // The next lines, at least one, as many as one pass found at once; the
  // last line of the file comes alone. They count as read, as ReadLine would
  // have read them one by one, but for LastTabs and LastFirstTab, which
  // stay those of the last ReadLine. Bytes of a page lost meanwhile are not
  // checked for until the next call (or AtEnd): a caller that only stages
  // what it makes of them needs no check sooner. Throws FileError "Input
  // past end of file" when AtEnd() is true.
  LineBatch ReadBatch();

  // At least as many as the lines left to read, so that a table read from
  // them can be reserved at once: the stop bytes left, plus one.
  size_t LinesLeftAtMost();

  // The TABs of the line last read, counted while it was read.
  int64_t LastTabs() const { return lastTabs_; }
  // The offset of the first TAB in the line last read; npos when it has none.
  size_t LastFirstTab() const { return lastFirstTab_; }

  Terminator LastTerminator() const { return lastTerminator_; }
  // True when the file starts with the UTF-8 byte-order mark EF BB BF.
  bool StartsWithByteOrderMark() const { return byteOrderMark_; }
  LineEnds Ends() const { return ends_; }
  const std::string& Path() const { return path_; }
  // The file being read.
  const File& Source() const { return file_; }

  // The number of the line last read (the first line is 1).
  long LineNumber() const { return linesRead_; }

 private:
  void SkipByteOrderMark();
  // Finds the next batch of lines; false when only a line without its stop is left.
  bool NextBatch();
  // The rest of the file, which holds no stop byte.
  std::string_view LastLine();
  // Scans that rest and moves past it, to the end; the caller counts it.
  LineSpan TakeLastLine();
  // The byte that ends a line.
  char Stop() const { return ends_ == LineEnds::Lf ? '\n' : '\r'; }
  // Moves past the terminator that starts at the stop byte stop.
  void PassTerminator(const char* stop);
  // Takes the line that starts at start and that span describes as the one last read.
  void Count(const char* start, const LineSpan& span);

  std::string path_;
  File file_;
  MappedFile map_;
  LineEnds ends_ = LineEnds::Lf;
  const ScanKit& kit_;
  // The lines ahead, found a batch at a time in one pass; each starts where
  // the terminator of the one before it ends.
  static constexpr size_t kBatch = 256;
  LineSpan batch_[kBatch];
  LineSpan lastLine_;  // the file's last line, when ReadBatch gives it
  size_t next_ = 0;
  size_t found_ = 0;
  const char* pos_;
  const char* end_;
  const char* releaseAt_;  // where the pages behind are next given back
  bool byteOrderMark_ = false;
  int64_t lastTabs_ = 0;
  size_t lastFirstTab_ = std::string_view::npos;
  Terminator lastTerminator_ = Terminator::None;
  long linesRead_ = 0;
};

// How the lines of a whole file end, and the largest NumberOfTabs of any of
// its lines, found in one pass over file (read from its start, whatever its
// offset), which stays open. Throws FileError against path.
struct TabScan {
  LineEnds ends = LineEnds::Lf;
  int32_t maxTabs = 0;
};
TabScan ScanTabs(const File& file, const std::string& path);

}  // namespace tessary
