#include "workbook/WholeZip.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>

#include "io/FileError.h"
#include "io/System.h"

// Why this is enough. The zip's own bytes are written by minizip, which
// checks every write and close, and the workbook library reports what it
// says; the parts' contents were written to temporary files whose every
// write was checked (PartFiles.h). What is left unchecked is that the file
// on disk is what they meant: this walk proves that the file ends in the
// directory, that the directory lists every part the workbook needs, and
// that each member's local header says what the directory says and its data
// lie end to end with the next one's, from the first byte to the directory.
// A file cut short or with bytes missing fails the walk, and a part that
// came out empty (what a full disk leaves of a part the library writes to a
// temporary file of its own in one go) fails the check of its size. A long
// part that a temporary file of the library's own cut short is still
// consistent in the zip, its size and CRC those of what was left; inflated,
// it ends before its root element does. So each member is inflated too
// where zlib is at hand: its bytes must be the directory's size and CRC,
// and an XML part must end with the end of the element it began with,
// which comes nowhere else in it. PartFiles makes such a cut needless; this
// catches one that a library's file made elsewhere would bring.
namespace tessary {
namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint32_t kDescriptor = 0x08074b50;
constexpr size_t kLocalSize = 30, kCentralSize = 46, kEndSize = 22, kDescriptorSize = 12;
constexpr size_t kLongestComment = 0xFFFF;
constexpr uint16_t kHasDescriptor = 0x0008;

struct NotWhole {};

uint32_t At16(const std::string& bytes, size_t at) {
  if (at + 2 > bytes.size()) throw NotWhole{};
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

uint32_t At32(const std::string& bytes, size_t at) {
  return At16(bytes, at) | At16(bytes, at + 2) << 16;
}

class Reader {
 public:
  Reader(const File& file, const std::string& reportPath)
      : system_(CurrentSystem()), file_(file), reportPath_(reportPath) {}

  // size bytes at offset, all of them or NotWhole.
  std::string Read(uint64_t offset, size_t size) {
    std::string bytes(size, '\0');
    for (size_t have = 0; have < size;) {
      const size_t got =
          system_.ReadAt(file_, bytes.data() + have, size - have, offset + have, reportPath_);
      if (got == 0) throw NotWhole{};
      have += got;
    }
    return bytes;
  }

  uint64_t Size() {
    FileInfo info;
    if (const int err = system_.Status(file_, &info)) throw ErrorFromErrno(err, reportPath_);
    return static_cast<uint64_t>(info.size);
  }

 private:
  System& system_;
  const File& file_;
  const std::string& reportPath_;
};

struct Member {
  std::string name;
  uint32_t flags = 0, method = 0, crc = 0;
  uint64_t compressed = 0, size = 0, offset = 0;
  uint64_t data = 0;  // where its compressed bytes begin
};

// zlib's own, as libz.so.1 has had them since 1.2.0: the layout of its
// z_stream and the calls that inflate. They are found through the workbook
// library's handle (its minizip loads zlib; among the library and what it
// loads, only zlib defines them), as FastDeflate.cpp finds minizip; the
// soname fixes the layout.
struct ZStream {
  const unsigned char* nextIn;
  unsigned availIn;
  unsigned long totalIn;
  unsigned char* nextOut;
  unsigned availOut;
  unsigned long totalOut;
  const char* message;
  void* state;
  void* allocate;  // nullptr for zlib's own
  void* free;
  void* opaque;
  int dataType;
  unsigned long adler;
  unsigned long reserved;
};
using InflateInit = int (*)(ZStream* stream, int windowBits, const char* version, int size);
using InflateStep = int (*)(ZStream* stream, int flush);
using InflateEnd = int (*)(ZStream* stream);
using Crc32 = unsigned long (*)(unsigned long crc, const unsigned char* data, unsigned size);
constexpr int kRawDeflate = -15;  // windowBits: a zip member's stream, without zlib's wrapper
constexpr int kNoFlush = 0, kZOk = 0, kStreamEnd = 1;
constexpr uint32_t kStored = 0, kDeflated = 8;

struct Zlib {
  InflateInit init = nullptr;
  InflateStep inflate = nullptr;
  InflateEnd end = nullptr;
  Crc32 crc = nullptr;

  explicit Zlib(void* library) {
    if (library == nullptr) return;
    init = reinterpret_cast<InflateInit>(dlsym(library, "inflateInit2_"));
    inflate = reinterpret_cast<InflateStep>(dlsym(library, "inflate"));
    end = reinterpret_cast<InflateEnd>(dlsym(library, "inflateEnd"));
    crc = reinterpret_cast<Crc32>(dlsym(library, "crc32"));
  }
  bool Found() const {
    return init != nullptr && inflate != nullptr && end != nullptr && crc != nullptr;
  }
};

// The first and last bytes of a document, as far as they tell how it
// begins and ends.
class Ends {
 public:
  void Add(const char* data, size_t size) {
    if (head_.size() < kKept) head_.append(data, std::min(size, kKept - head_.size()));
    if (size >= kKept) {
      tail_.assign(data + size - kKept, kKept);
    } else {
      tail_.append(data, size);
      if (tail_.size() > 2 * kKept) tail_.erase(0, tail_.size() - kKept);
    }
  }

  // Whether an XML document with these ends is whole: after its
  // declaration comes its root element, which ends it, closed by an end tag
  // or by itself. A document cut short ends before: no part of a workbook
  // nests an element of its root's name, so the root's end tag comes
  // nowhere but at the end.
  bool WholeXml(uint64_t size) const {
    std::string_view head = head_;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);  // a byte-order mark
    if (head.substr(0, 5) == "<?xml") {
      const size_t declared = head.find("?>");
      if (declared == std::string_view::npos) return false;
      head.remove_prefix(declared + 2);
    }
    const size_t start = head.find('<');
    if (start == std::string_view::npos) return false;
    const size_t nameEnd = head.find_first_of(" \t\r\n/>", start + 1);
    if (nameEnd == std::string_view::npos || nameEnd == start + 1) return false;
    const std::string_view root = head.substr(start + 1, nameEnd - start - 1);
    std::string_view tail = tail_;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ' ||
                             tail.back() == '\t')) {
      tail.remove_suffix(1);
    }
    const std::string endTag = "</" + std::string(root) + ">";
    if (tail.size() >= endTag.size() && tail.substr(tail.size() - endTag.size()) == endTag) {
      return true;
    }
    // A root that closes itself, in a document short enough to be all here.
    const std::string_view rest = head.substr(start);
    return size <= kKept && rest.find('<', 1) == std::string_view::npos && tail.size() >= 2 &&
           tail.substr(tail.size() - 2) == "/>";
  }

 private:
  static constexpr size_t kKept = 4096;
  std::string head_, tail_;
};

bool IsXmlPart(const std::string& name) {
  const auto endsWith = [&](std::string_view end) {
    return name.size() >= end.size() &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  return endsWith(".xml") || endsWith(".rels");
}

// The members of the whole zip, which holds parts. Throws NotWhole.
std::vector<Member> Walk(Reader& reader, const std::vector<std::string>& parts) {
  const uint64_t size = reader.Size();
  if (size < kEndSize) throw NotWhole{};
  // The end record is last, but for a comment of at most kLongestComment bytes.
  const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(size, kEndSize + kLongestComment));
  const std::string tail = reader.Read(size - tailSize, tailSize);
  size_t end = std::string::npos;
  for (size_t at = tailSize - kEndSize + 1; at-- > 0;) {
    if (At32(tail, at) == kEndOfDirectory && at + kEndSize + At16(tail, at + 20) == tailSize) {
      end = at;
      break;
    }
  }
  if (end == std::string::npos) throw NotWhole{};
  const uint64_t endOffset = size - tailSize + end;
  const uint32_t count = At16(tail, end + 10);
  const uint64_t directorySize = At32(tail, end + 12);
  const uint64_t directory = At32(tail, end + 16);
  // One disk, the directory just before its end, and no zip64 records.
  if (At16(tail, end + 4) != 0 || At16(tail, end + 6) != 0 || At16(tail, end + 8) != count ||
      directory + directorySize != endOffset) {
    throw NotWhole{};
  }

  const std::string listing = reader.Read(directory, static_cast<size_t>(directorySize));
  std::vector<Member> members;
  size_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (At32(listing, at) != kCentralHeader) throw NotWhole{};
    Member member;
    member.flags = At16(listing, at + 8);
    member.method = At16(listing, at + 10);
    member.crc = At32(listing, at + 16);
    member.compressed = At32(listing, at + 20);
    member.size = At32(listing, at + 24);
    const size_t nameSize = At16(listing, at + 28);
    const size_t more = At16(listing, at + 30) + At16(listing, at + 32);
    member.offset = At32(listing, at + 42);
    if (at + kCentralSize + nameSize + more > listing.size()) throw NotWhole{};
    member.name = listing.substr(at + kCentralSize, nameSize);
    // Every part of a workbook is a document of its own: none is empty.
    if (member.size == 0 || member.compressed == 0) throw NotWhole{};
    members.push_back(member);
    at += kCentralSize + nameSize + more;
  }
  if (at != listing.size()) throw NotWhole{};

  std::sort(members.begin(), members.end(),
            [](const Member& a, const Member& b) { return a.offset < b.offset; });
  uint64_t next = 0;  // where the next member must begin
  std::set<std::string> names;
  for (Member& member : members) {
    if (member.offset != next || !names.insert(member.name).second) throw NotWhole{};
    const std::string local = reader.Read(member.offset, kLocalSize);
    const size_t nameSize = At16(local, 26);
    const uint64_t data = member.offset + kLocalSize + nameSize + At16(local, 28);
    member.data = data;
    if (At32(local, 0) != kLocalHeader || At16(local, 6) != member.flags ||
        At16(local, 8) != member.method ||
        reader.Read(member.offset + kLocalSize, nameSize) != member.name) {
      throw NotWhole{};
    }
    next = data + member.compressed;
    if ((member.flags & kHasDescriptor) == 0) {
      if (At32(local, 14) != member.crc || At32(local, 18) != member.compressed ||
          At32(local, 22) != member.size) {
        throw NotWhole{};
      }
    } else {
      // The figures follow the data, after a signature that may be left out.
      const std::string descriptor = reader.Read(next, kDescriptorSize + 4);
      const size_t skip = At32(descriptor, 0) == kDescriptor ? 4 : 0;
      if (At32(descriptor, skip) != member.crc || At32(descriptor, skip + 4) != member.compressed ||
          At32(descriptor, skip + 8) != member.size) {
        throw NotWhole{};
      }
      next += skip + kDescriptorSize;
    }
    if (next > directory) throw NotWhole{};
  }
  if (next != directory) throw NotWhole{};
  for (const std::string& part : parts) {
    if (names.count(part) == 0) throw NotWhole{};
  }
  return members;
}

// zlib's state for one stream, given back however the inflating ends.
struct Inflating {
  explicit Inflating(const Zlib& library) : zlib(library) {}
  ~Inflating() {
    if (started) zlib.end(&stream);
  }
  Inflating(const Inflating&) = delete;
  Inflating& operator=(const Inflating&) = delete;

  const Zlib& zlib;
  ZStream stream{};
  bool started = false;
};

// Inflates member, which lies whole in the file: its bytes must be the
// directory's size and CRC, and an XML part's a whole document. Throws
// NotWhole, or FileError against reportPath.
void Inflate(Reader& reader, const Member& member, const Zlib& zlib,
             const std::string& reportPath) {
  constexpr size_t kChunk = 1 << 18;
  Inflating inflating(zlib);
  ZStream& stream = inflating.stream;
  if (member.method == kDeflated) {
    // zlib refuses only for want of memory, or a version that is not its own.
    if (zlib.init(&stream, kRawDeflate, "1", sizeof stream) != kZOk) {
      throw FileError(ErrorKind::OutOfMemory, reportPath);
    }
    inflating.started = true;
  }
  std::string input;
  std::string output(kChunk, '\0');
  Ends ends;
  unsigned long crc = zlib.crc(0, nullptr, 0);
  uint64_t read = 0, size = 0;
  for (bool done = false; !done;) {
    if (stream.availIn == 0 && read < member.compressed) {
      const size_t take = static_cast<size_t>(std::min<uint64_t>(kChunk, member.compressed - read));
      input = reader.Read(member.data + read, take);
      stream.nextIn = reinterpret_cast<const unsigned char*>(input.data());
      stream.availIn = static_cast<unsigned>(take);
      read += take;
    }
    const char* produced = input.data();
    size_t length = 0;
    if (member.method == kStored) {
      length = stream.availIn;
      stream.availIn = 0;
      done = read == member.compressed;
    } else {
      stream.nextOut = reinterpret_cast<unsigned char*>(output.data());
      stream.availOut = static_cast<unsigned>(kChunk);
      // Anything else (no progress once every byte was given, bad data)
      // is a stream that does not end where the member does.
      const int result = zlib.inflate(&stream, kNoFlush);
      if (result != kZOk && result != kStreamEnd) throw NotWhole{};
      produced = output.data();
      length = kChunk - stream.availOut;
      done = result == kStreamEnd;
    }
    size += length;
    if (size > member.size) throw NotWhole{};
    crc = zlib.crc(crc, reinterpret_cast<const unsigned char*>(produced),
                   static_cast<unsigned>(length));
    ends.Add(produced, length);
  }
  // All of its bytes and nothing after them: the stream ends where the
  // directory says the member does.
  if (read != member.compressed || stream.availIn != 0 || size != member.size ||
      crc != member.crc) {
    throw NotWhole{};
  }
  if (IsXmlPart(member.name) && !ends.WholeXml(size)) throw NotWhole{};
}

}  // namespace

void CheckWholeZip(const File& zip, const std::vector<std::string>& parts,
                   const std::string& reportPath, void* workbookLibrary) {
  Reader reader(zip, reportPath);
  const Zlib zlib(workbookLibrary);
  try {
    const std::vector<Member> members = Walk(reader, parts);
    if (!zlib.Found()) return;
    for (const Member& member : members) {
      if (member.method != kStored && member.method != kDeflated) throw NotWhole{};
      Inflate(reader, member, zlib, reportPath);
    }
  } catch (const NotWhole&) {
    throw FileError(ErrorKind::System, reportPath, 0, "Workbook not written whole");
  }
}

}  // namespace tessary
