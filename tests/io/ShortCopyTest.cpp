#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "io/ShortCopy.h"

namespace tessary {
namespace {

#if defined(__x86_64__)
// CopyInlineWith as code compiled for AVX runs it.
TESSARY_AVX char* CopyInlineAvx(char* to, std::string_view piece) {
  return CopyInlineWith(to, piece, Move32Avx);
}
#endif

// Pieces of every size across the 4-, 8-, 16- and 32-byte moves and the
// 32-byte loop (with and without AVX), at every offset in a larger text,
// against memcpy: the same bytes, and none written outside the piece.
TEST(ShortCopy, CopiesEverySizeAsMemcpyWithoutTouchingItsNeighbours) {
  std::string source(120, '\0');
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i % 50);
  for (size_t size = 0; size <= 100; ++size) {
    for (size_t offset = 0; offset < 8; ++offset) {
      std::string got(116, '.');
      std::string want(116, '.');
      const std::string_view piece(source.data() + offset, size);
      char* end = CopyShort(got.data() + 8, piece);
      std::memcpy(want.data() + 8, piece.data(), size);
      EXPECT_EQ(got, want) << size << " at " << offset;
      EXPECT_EQ(end, got.data() + 8 + size);
      std::string inlined(116, '.');
      EXPECT_EQ(CopyInline(inlined.data() + 8, piece), inlined.data() + 8 + size);
      EXPECT_EQ(inlined, want) << size << " at " << offset;
#if defined(__x86_64__)
      if (__builtin_cpu_supports("avx")) {
        std::string avx(116, '.');
        EXPECT_EQ(CopyInlineAvx(avx.data() + 8, piece), avx.data() + 8 + size);
        EXPECT_EQ(avx, want) << size << " at " << offset;
      }
#endif
      if (size <= 32) {
        std::string short32(116, '.');
        EXPECT_EQ(CopyAtMost32(short32.data() + 8, piece), short32.data() + 8 + size);
        EXPECT_EQ(short32, want) << size << " at " << offset;
      }
    }
  }
}

// Two texts of every size that differ in one byte, at every place, in every
// bit, and texts that are the same: SameShort says what memcmp says.
TEST(ShortCopy, ComparesAsMemcmpWhereverTheTextsDiffer) {
  for (size_t size = 0; size <= 40; ++size) {
    std::string a(size, '\0');
    for (size_t i = 0; i < size; ++i) a[i] = static_cast<char>(0x80 + i * 7);
    const std::string same = a;
    EXPECT_TRUE(SameShort(a.data(), same.data(), size)) << size;
    for (size_t at = 0; at < size; ++at) {
      for (int bit = 0; bit < 8; ++bit) {
        std::string b = a;
        b[at] = static_cast<char>(b[at] ^ (1 << bit));
        EXPECT_FALSE(SameShort(a.data(), b.data(), size)) << size << " at " << at;
        EXPECT_FALSE(SameShort(b.data(), a.data(), size)) << size << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace tessary
