#include "workbook/WholeZip.h"

#include <algorithm>
#include <cstdint>
#include <set>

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
// temporary file of its own in one go) fails the check of its size. Where
// the library's temporary files are its own, a long part cut short is still
// consistent in the zip; only inflating it would tell, and that is what
// PartFiles makes needless.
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
};

void Walk(Reader& reader, const std::vector<std::string>& parts) {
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
  for (const Member& member : members) {
    if (member.offset != next || !names.insert(member.name).second) throw NotWhole{};
    const std::string local = reader.Read(member.offset, kLocalSize);
    const size_t nameSize = At16(local, 26);
    const uint64_t data = member.offset + kLocalSize + nameSize + At16(local, 28);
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
}

}  // namespace

void CheckWholeZip(const File& zip, const std::vector<std::string>& parts,
                   const std::string& reportPath) {
  Reader reader(zip, reportPath);
  try {
    Walk(reader, parts);
  } catch (const NotWhole&) {
    throw FileError(ErrorKind::System, reportPath, 0, "Workbook not written whole");
  }
}

}  // namespace tessary
