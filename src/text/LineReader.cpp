#include "text/LineReader.h"

#include <cerrno>
#include <cstring>

#include "text/BufferSize.h"
#include "text/FileError.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

// Reads up to size bytes; throws on a read error (not on the end of the file).
size_t ReadChunk(std::FILE* file, char* data, size_t size, const std::string& path) {
  errno = 0;
  size_t got = std::fread(data, 1, size, file);
  if (got < size && std::ferror(file)) throw ErrorFromErrno(errno ? errno : EIO, path);
  return got;
}

}  // namespace

LineReader::LineReader(const std::string& path)
    : path_(path), file_(OpenForReading(path)), buffer_(kIoBufferSize) {
  ScanForCr();
}

LineReader::LineReader(const std::string& path, LineEnds ends)
    : path_(path), file_(OpenForReading(path)), ends_(ends), buffer_(kIoBufferSize) {}

void LineReader::ScanForCr() {
  // The first chunk stays in the buffer; a small file is read only once.
  end_ = ReadChunk(file_.get(), buffer_.data(), buffer_.size(), path_);
  bool hasCr = std::memchr(buffer_.data(), '\r', end_) != nullptr;
  if (hasCr || end_ < buffer_.size()) {
    ends_ = hasCr ? LineEnds::CrOrCrLf : LineEnds::Lf;
    eof_ = end_ < buffer_.size();
    SkipByteOrderMark();
    return;
  }
  std::vector<char> scratch(kIoBufferSize);
  size_t got;
  while (!hasCr && (got = ReadChunk(file_.get(), scratch.data(), scratch.size(), path_)) > 0) {
    hasCr = std::memchr(scratch.data(), '\r', got) != nullptr;
  }
  ends_ = hasCr ? LineEnds::CrOrCrLf : LineEnds::Lf;
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0) throw ErrorFromErrno(errno, path_);
  end_ = 0;
}

void LineReader::SkipByteOrderMark() {
  // The first chunk holds at least three bytes unless the file is shorter.
  firstChunk_ = false;
  if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
    byteOrderMark_ = true;
    pos_ = 3;
  }
}

bool LineReader::Refill() {
  pos_ = 0;
  end_ = 0;
  if (eof_) return false;
  end_ = ReadChunk(file_.get(), buffer_.data(), buffer_.size(), path_);
  if (end_ < buffer_.size()) eof_ = true;
  if (firstChunk_) SkipByteOrderMark();
  return end_ > pos_;
}

bool LineReader::AtEnd() { return pos_ >= end_ && !Refill(); }

std::string_view LineReader::ReadLine() {
  if (AtEnd()) throw FileError(ErrorKind::InputPastEndOfFile, path_);
  ++linesRead_;
  const char stop = ends_ == LineEnds::Lf ? '\n' : '\r';
  spill_.clear();  // a line held here crossed the end of the buffer
  while (true) {
    const char* start = buffer_.data() + pos_;
    size_t avail = end_ - pos_;
    const char* hit = static_cast<const char*>(std::memchr(start, stop, avail));
    if (hit == nullptr) {
      spill_.append(start, avail);
      if (!Refill()) {
        lastTerminator_ = Terminator::None;
        return spill_;
      }
      continue;
    }
    size_t length = static_cast<size_t>(hit - start);
    pos_ += length + 1;
    if (stop == '\n') {
      lastTerminator_ = Terminator::Lf;
    } else {
      // A CR may be followed by the LF that completes CR LF, possibly in the next chunk.
      if (pos_ >= end_) {
        spill_.append(start, length);
        if (Refill() && buffer_[0] == '\n') {
          pos_ = 1;
          lastTerminator_ = Terminator::CrLf;
        } else {
          lastTerminator_ = Terminator::Cr;
        }
        return spill_;
      }
      if (buffer_[pos_] == '\n') {
        ++pos_;
        lastTerminator_ = Terminator::CrLf;
      } else {
        lastTerminator_ = Terminator::Cr;
      }
    }
    if (!spill_.empty()) {
      spill_.append(start, length);
      return spill_;
    }
    return std::string_view(start, length);
  }
}

namespace {

// The widest line of file when its lines end at stop. Returns false, having
// read only part of the file, when it meets a CR in a file read as LF-ended.
bool WidestLine(std::FILE* file, const std::string& path, char stop, int32_t* widest) {
  std::vector<char> buffer(kIoBufferSize);
  int32_t current = 0, maximum = 0;
  size_t got;
  do {
    got = ReadChunk(file, buffer.data(), buffer.size(), path);
    const char* p = buffer.data();
    const char* end = p + got;
    if (stop == '\n' && std::memchr(p, '\r', got) != nullptr) return false;
    while (p < end) {
      const char* hit =
          static_cast<const char*>(std::memchr(p, stop, static_cast<size_t>(end - p)));
      const char* lineEnd = hit ? hit : end;
      current += NumberOfTabs(std::string_view(p, static_cast<size_t>(lineEnd - p)));
      if (hit == nullptr) break;
      if (current > maximum) maximum = current;
      current = 0;
      p = hit + 1;
    }
  } while (got == buffer.size());
  *widest = current > maximum ? current : maximum;
  return true;
}

}  // namespace

TabScan ScanTabs(const std::string& path) {
  FileHandle file = OpenForReading(path);
  TabScan scan;
  // Most files are LF-ended throughout or hold CRs from the start; a first CR
  // further on means starting again with CR line ends.
  if (WidestLine(file.get(), path, '\n', &scan.maxTabs)) return scan;
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) throw ErrorFromErrno(errno, path);
  scan.ends = LineEnds::CrOrCrLf;
  WidestLine(file.get(), path, '\r', &scan.maxTabs);
  return scan;
}

}  // namespace tessary
