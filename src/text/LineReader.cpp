#include "text/LineReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "io/BufferSize.h"
#include "io/FileError.h"
#include "io/System.h"

namespace tessary {
namespace {

// The map is walked in windows of this size: the pages behind each are
// given back, so the resident memory stays the same however long the file.
// The fuzzing build's tiny size makes every line cross windows.
constexpr size_t kWindow = kIoBufferSize;

bool HoldsCr(MappedFile& map) {
  for (size_t at = 0; at < map.Size(); at += kWindow) {
    const size_t length = std::min(kWindow, map.Size() - at);
    const bool found = std::memchr(map.Data() + at, '\r', length) != nullptr;
    map.Check(0);
    map.ReleaseBefore(at + length);
    if (found) return true;
  }
  return false;
}

}  // namespace

LineReader::LineReader(const std::string& path)
    : LineReader(path, std::numeric_limits<size_t>::max()) {}

LineReader::LineReader(const std::string& path, size_t largest)
    : LineReader(CurrentSystem().OpenForReading(path), path, LineEnds::Lf, largest) {
  ends_ = HoldsCr(map_) ? LineEnds::CrOrCrLf : LineEnds::Lf;
  map_.ReadAgain();  // the lines are read from the start, and their pages given back again
}

LineReader::LineReader(const std::string& path, LineEnds ends)
    : LineReader(CurrentSystem().OpenForReading(path), path, ends) {}

LineReader::LineReader(File file, const std::string& path, LineEnds ends, size_t largest)
    : path_(path),
      file_(std::move(file)),
      map_(file_, path, largest),
      ends_(ends),
      kit_(FastScan()),
      pos_(map_.Data()),
      end_(map_.Data() + map_.Size()),
      releaseAt_(pos_ + kWindow) {
  SkipByteOrderMark();
}

void LineReader::SkipByteOrderMark() {
  if (map_.Size() >= 3 && std::memcmp(pos_, "\xEF\xBB\xBF", 3) == 0) {
    byteOrderMark_ = true;
    pos_ += 3;
  }
}

std::string_view LineReader::ReadLine() {
  if (next_ == found_ && !NextBatch()) return LastLine();
  const char* start = pos_;
  const LineSpan& span = batch_[next_++];
  Count(start, span);
  PassTerminator(span.end);
  map_.Check(linesRead_);  // no byte of a lost page leaves the reader
  return std::string_view(start, static_cast<size_t>(span.end - start));
}

void LineReader::PassTerminator(const char* stop) {
  pos_ = stop + 1;  // a line in a batch ends at its stop byte
  if (ends_ == LineEnds::Lf) {
    lastTerminator_ = Terminator::Lf;
  } else if (pos_ != end_ && *pos_ == '\n') {
    ++pos_;
    lastTerminator_ = Terminator::CrLf;
  } else {
    lastTerminator_ = Terminator::Cr;
  }
}

void LineReader::Count(const char* start, const LineSpan& span) {
  ++linesRead_;
  lastTabs_ = span.tabs;
  lastFirstTab_ =
      span.firstTab ? static_cast<size_t>(span.firstTab - start) : std::string_view::npos;
}

LineBatch LineReader::ReadBatch() {
  const bool crLf = ends_ == LineEnds::CrOrCrLf;
  LineBatch batch{pos_, batch_ + next_, found_ - next_, crLf};
  if (next_ == found_) {
    if (!NextBatch()) {
      lastLine_ = TakeLastLine();
      ++linesRead_;
      return LineBatch{batch.start, &lastLine_, 1, crLf};
    }
    batch.lines = batch_;
    batch.count = found_;
  }
  linesRead_ += static_cast<long>(batch.count);
  next_ = found_;
  PassTerminator(batch.lines[batch.count - 1].end);
  return batch;
}

size_t LineReader::LinesLeftAtMost() {
  const char stop = Stop();
  size_t lines = 1;
  for (const char* p = pos_; p != end_;) {
    const char* window = p + std::min(kWindow, static_cast<size_t>(end_ - p));
    lines += kit_.countStops(p, window, stop);
    p = window;
    map_.Check(linesRead_);
    map_.ReleaseBefore(static_cast<size_t>(p - map_.Data()));
  }
  map_.ReadAgain();  // the lines counted are read next
  return lines;
}

bool LineReader::NextBatch() {
  if (AtEnd()) throw FileError(ErrorKind::InputPastEndOfFile, path_);
  map_.Check(linesRead_);  // the lines before, when ReadBatch gave them
  if (pos_ >= releaseAt_) {
    map_.ReleaseBefore(static_cast<size_t>(pos_ - map_.Data()));
    releaseAt_ = pos_ + kWindow;
  }
  next_ = 0;
  found_ = kit_.scanLines(pos_, end_, Stop(), batch_, kBatch);
  return found_ > 0;
}

std::string_view LineReader::LastLine() {
  const char* start = pos_;
  Count(start, TakeLastLine());
  map_.Check(linesRead_);
  return std::string_view(start, static_cast<size_t>(end_ - start));
}

LineSpan LineReader::TakeLastLine() {
  const LineSpan span = kit_.scanLine(pos_, end_, Stop(), Stop());  // finds no stop: none is left
  pos_ = end_;
  lastTerminator_ = Terminator::None;
  return span;
}

namespace {

// Tallies the TABs of every line of file when its lines end at stop, reading
// it from its start through buffer, of kWindow bytes. Returns false, having
// read only part of the file, when it meets a CR in a file read as LF-ended.
//
// This pass reads into one buffer rather than through a map: it needs no
// byte again, and copying the file a window at a time costs far less than
// mapping each of its pages, reading it once and giving the pages back. A
// file written over meanwhile is no danger here: the second pass maps it,
// and the run compares the file's version before and after both passes.
bool WidestLine(const File& file, const std::string& path, char stop, char* buffer,
                int64_t* widest) {
  const ScanKit& kit = FastScan();
  System& system = CurrentSystem();
  TabTally tally;
  uint64_t offset = 0;
  while (const size_t got = system.ReadAt(file, buffer, kWindow, offset, path)) {
    const char* end = buffer + got;
    if (kit.tallyTabs(buffer, end, stop, '\r', &tally) != end) return false;
    offset += got;
  }
  *widest = std::max(tally.current, tally.widest);
  return true;
}

}  // namespace

TabScan ScanTabs(const File& file, const std::string& path) {
  const std::unique_ptr<char[]> buffer(new char[kWindow]);
  TabScan scan;
  int64_t widest = 0;
  // Most files are LF-ended throughout or hold CRs from the start; a first CR
  // further on means starting again with CR line ends.
  if (!WidestLine(file, path, '\n', buffer.get(), &widest)) {
    scan.ends = LineEnds::CrOrCrLf;
    WidestLine(file, path, '\r', buffer.get(), &widest);
  }
  scan.maxTabs =
      static_cast<int32_t>(std::min<int64_t>(widest, std::numeric_limits<int32_t>::max()));
  return scan;
}

}  // namespace tessary
