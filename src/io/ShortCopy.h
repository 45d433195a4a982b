// Copying and comparing the short pieces that rows, table entries and names
// are made of without a call: fixed-size moves and loads that overlap at the
// end, so that no byte outside the piece is read or written.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Moves the 32 bytes at from to to.
inline void Move32(char* to, const char* from) { std::memcpy(to, from, 32); }

#if defined(__x86_64__)
#define TESSARY_AVX __attribute__((target("avx")))
// Move32 as one load and one store, for code compiled for AVX (TESSARY_AVX).
TESSARY_AVX __attribute__((always_inline)) inline void Move32Avx(char* to, const char* from) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}
#endif

// Copies piece, of any size, to to without a call and returns the byte after
// it: 32-byte moves (move, Move32 or Move32Avx), the last of which overlaps
// the one before, so that it reads and writes nothing outside the piece. For
// the pieces of a row, which are mostly a few dozen bytes, where memcpy's
// call and dispatch cost more than the copy. Always inlined, so that the
// AVX move is compiled into a caller that may use it.
// REQUIRES: to has room for piece, and the two do not overlap.
template <typename Move>
__attribute__((always_inline)) inline char* CopyInlineWith(char* to, std::string_view piece,
                                                           Move move) {
  const size_t size = piece.size();
  if (size <= 32) return CopyAtMost32(to, piece);
  const char* from = piece.data();
  for (size_t at = 0; at < size - 32; at += 32) move(to + at, from + at);
  move(to + size - 32, from + size - 32);
  return to + size;
}

inline char* CopyInline(char* to, std::string_view piece) {
  return CopyInlineWith(to, piece, Move32);
}

// Whether the size bytes at a and at b are the same, as memcmp would say.
inline bool SameShort(const char* a, const char* b, size_t size) {
  const auto load8 = [](const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  };
  if (size > 32) return std::memcmp(a, b, size) == 0;
  if (size >= 16) {
    const size_t back = size - 16;
    return ((load8(a) ^ load8(b)) | (load8(a + 8) ^ load8(b + 8)) |
            (load8(a + back) ^ load8(b + back)) | (load8(a + back + 8) ^ load8(b + back + 8))) == 0;
  }
  if (size >= 8) return ((load8(a) ^ load8(b)) | (load8(a + size - 8) ^ load8(b + size - 8))) == 0;
  for (size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace tessary
