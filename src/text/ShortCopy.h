// Copying the short pieces that rows and table entries are made of without a
// call: fixed-size moves that overlap at the end, so that no byte outside the
// piece is read or written.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessary {

// Copies piece, of at most 32 bytes, to to and returns the byte after it.
// REQUIRES: piece.size() <= 32; to has room for piece, and the two do not overlap.
inline char* CopyAtMost32(char* to, std::string_view piece) {
  const char* from = piece.data();
  const size_t size = piece.size();
  if (size >= 16) {
    char head[16], tail[16];
    std::memcpy(head, from, 16);
    std::memcpy(tail, from + size - 16, 16);
    std::memcpy(to, head, 16);
    std::memcpy(to + size - 16, tail, 16);
  } else if (size >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + size - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + size - 8, &tail, 8);
  } else if (size >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + size - 4, &tail, 4);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
  return to + size;
}

// Copies piece to to and returns the byte after it.
// REQUIRES: to has room for piece, and the two do not overlap.
inline char* CopyShort(char* to, std::string_view piece) {
  if (piece.size() > 32) {
    std::memcpy(to, piece.data(), piece.size());
    return to + piece.size();
  }
  return CopyAtMost32(to, piece);
}

}  // namespace tessary
