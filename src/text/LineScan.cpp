#include "text/LineScan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tessary {
namespace {

// The plain twin, and the tail of every range shorter than one vector block.
LineSpan ScanLineFrom(const char* p, const char* end, char stop, char alsoStop, LineSpan span) {
  for (; p != end; ++p) {
    if (*p == stop || *p == alsoStop) break;
    if (*p == '\t') {
      if (span.firstTab == nullptr) span.firstTab = p;
      ++span.tabs;
    }
  }
  span.end = p;
  return span;
}

LineSpan ScanLinePlain(const char* begin, const char* end, char stop, char alsoStop) {
  return ScanLineFrom(begin, end, stop, alsoStop, LineSpan{});
}

size_t ScanLinesFrom(const char* p, const char* end, char stop, LineSpan* lines, size_t max,
                     size_t found, LineSpan open) {
  while (found < max) {
    const LineSpan span = ScanLineFrom(p, end, stop, stop, open);
    if (span.end == end) break;
    lines[found++] = span;
    p = span.end + 1;
    open = LineSpan{};
  }
  return found;
}

size_t ScanLinesPlain(const char* begin, const char* end, char stop, LineSpan* lines, size_t max) {
  return ScanLinesFrom(begin, end, stop, lines, max, 0, LineSpan{});
}

const char* TallyTabsPlain(const char* begin, const char* end, char stop, char alarm,
                           TabTally* tally) {
  for (const char* p = begin; p != end; ++p) {
    if (*p == stop) {
      if (tally->current > tally->widest) tally->widest = tally->current;
      tally->current = 0;
    } else if (*p == alarm) {
      return p;
    } else if (*p == '\t') {
      ++tally->current;
    }
  }
  return end;
}

size_t CountStopsPlain(const char* begin, const char* end, char stop) {
  size_t count = 0;
  for (const char* p = begin; p != end; ++p) count += *p == stop;
  return count;
}

#if defined(__x86_64__)

// The vector kits compare a block of bytes with the stop bytes and with TAB
// at once and turn each comparison into a bit mask (bit i for byte i), so one
// pass sees every line end and every TAB. What follows works on those masks
// alone: the same bits the plain loop would look at one by one.

// Takes one block's masks into span; true when the block holds the line's end.
// The TABs that count are those below the lowest stop bit.
__attribute__((always_inline)) inline bool TakeBlock(const char* block, uint32_t stops,
                                                     uint32_t tabs, LineSpan* span) {
  if (stops != 0) tabs &= (stops & (0u - stops)) - 1;
  if (tabs != 0) {
    if (span->firstTab == nullptr) span->firstTab = block + __builtin_ctz(tabs);
    span->tabs += __builtin_popcount(tabs);
  }
  if (stops == 0) return false;
  span->end = block + __builtin_ctz(stops);
  return true;
}

// Takes one 64-byte block's masks into tally, line by line; true, with the
// alarm's offset, when the block holds an alarm, which ends the walk there.
__attribute__((always_inline)) inline bool TallyBlock(uint64_t stops, uint64_t tabs,
                                                      uint64_t alarms, TabTally* tally,
                                                      int* alarmAt) {
  alarms &= ~stops;  // a stop byte is a line end, even when it equals the alarm
  if (alarms != 0) {
    *alarmAt = __builtin_ctzll(alarms);
    const uint64_t before = (alarms & (0 - alarms)) - 1;
    stops &= before;
    tabs &= before;
  }
  const int64_t all = __builtin_popcountll(tabs);
  if (stops != 0 && tally->current + all <= tally->widest) {
    // No line that ends here can be wider than the widest so far, as none
    // has more TABs than the open line and the whole block: only the TABs
    // after the last stop are left open (the stop byte itself is no TAB).
    tally->current = __builtin_popcountll(tabs & ~(~uint64_t{0} >> __builtin_clzll(stops)));
    return alarms != 0;
  }
  while (stops != 0) {
    const uint64_t before = (stops & (0 - stops)) - 1;
    tally->current += __builtin_popcountll(tabs & before);
    if (tally->current > tally->widest) tally->widest = tally->current;
    tally->current = 0;
    tabs &= ~before;  // the stop byte itself is no TAB, so its bit is clear already
    stops &= stops - 1;
  }
  tally->current += __builtin_popcountll(tabs);
  return alarms != 0;
}

// Takes one 64-byte block's masks: each stop bit ends the open line, which
// goes to *next, and *next moves on. Returns false when *next reaches limit.
__attribute__((always_inline)) inline bool TakeLines(const char* block, uint64_t stops,
                                                     uint64_t tabs, LineSpan* open, LineSpan** next,
                                                     const LineSpan* limit) {
  while (stops != 0) {
    const uint64_t before = (stops & (0 - stops)) - 1;
    const uint64_t mine = tabs & before;
    if (mine != 0) {
      if (open->firstTab == nullptr) open->firstTab = block + __builtin_ctzll(mine);
      open->tabs += __builtin_popcountll(mine);
    }
    open->end = block + __builtin_ctzll(stops);
    *(*next)++ = *open;
    if (*next == limit) return false;
    *open = LineSpan{};
    tabs &= ~before;  // the stop byte itself is no TAB, so its bit is clear already
    stops &= stops - 1;
  }
  if (tabs != 0) {
    if (open->firstTab == nullptr) open->firstTab = block + __builtin_ctzll(tabs);
    open->tabs += __builtin_popcountll(tabs);
  }
  return true;
}

uint32_t Mask16(__m128i v, __m128i c) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)));
}

LineSpan ScanLineSse2(const char* p, const char* end, char stop, char alsoStop) {
  const __m128i a = _mm_set1_epi8(stop), b = _mm_set1_epi8(alsoStop), tab = _mm_set1_epi8('\t');
  LineSpan span;
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (TakeBlock(p, Mask16(v, a) | Mask16(v, b), Mask16(v, tab), &span)) return span;
  }
  return ScanLineFrom(p, end, stop, alsoStop, span);
}

uint64_t Mask64Sse2(const char* p, __m128i c) {
  uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    mask |= static_cast<uint64_t>(Mask16(v, c)) << (16 * i);
  }
  return mask;
}

size_t ScanLinesSse2(const char* p, const char* end, char stop, LineSpan* lines, size_t max) {
  const __m128i s = _mm_set1_epi8(stop), tab = _mm_set1_epi8('\t');
  LineSpan open;
  LineSpan* next = lines;
  for (; end - p >= 64; p += 64) {
    if (!TakeLines(p, Mask64Sse2(p, s), Mask64Sse2(p, tab), &open, &next, lines + max)) return max;
  }
  return ScanLinesFrom(p, end, stop, lines, max, static_cast<size_t>(next - lines), open);
}

const char* TallyTabsSse2(const char* p, const char* end, char stop, char alarm, TabTally* tally) {
  const __m128i s = _mm_set1_epi8(stop), a = _mm_set1_epi8(alarm), tab = _mm_set1_epi8('\t');
  TabTally local = *tally;  // kept in registers, and written back at each exit
  for (; end - p >= 64; p += 64) {
    int alarmAt = 0;
    if (TallyBlock(Mask64Sse2(p, s), Mask64Sse2(p, tab), Mask64Sse2(p, a), &local, &alarmAt)) {
      *tally = local;
      return p + alarmAt;
    }
  }
  *tally = local;
  return TallyTabsPlain(p, end, stop, alarm, tally);
}

size_t CountStopsSse2(const char* p, const char* end, char stop) {
  const __m128i s = _mm_set1_epi8(stop);
  size_t count = 0;
  for (; end - p >= 64; p += 64) {
    count += static_cast<size_t>(__builtin_popcountll(Mask64Sse2(p, s)));
  }
  return count + CountStopsPlain(p, end, stop);
}

#define TESSARY_AVX2 __attribute__((target("avx2,popcnt,bmi")))

TESSARY_AVX2 inline uint32_t Mask32(__m256i v, __m256i c) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, c)));
}

TESSARY_AVX2 inline uint64_t Mask64(__m256i low, __m256i high, __m256i c) {
  return Mask32(low, c) | static_cast<uint64_t>(Mask32(high, c)) << 32;
}

TESSARY_AVX2 LineSpan ScanLineAvx2(const char* p, const char* end, char stop, char alsoStop) {
  const __m256i a = _mm256_set1_epi8(stop), b = _mm256_set1_epi8(alsoStop);
  const __m256i tab = _mm256_set1_epi8('\t');
  LineSpan span;
  for (; end - p >= 32; p += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    if (TakeBlock(p, Mask32(v, a) | Mask32(v, b), Mask32(v, tab), &span)) return span;
  }
  return ScanLineFrom(p, end, stop, alsoStop, span);
}

TESSARY_AVX2 size_t ScanLinesAvx2(const char* p, const char* end, char stop, LineSpan* lines,
                                  size_t max) {
  const __m256i s = _mm256_set1_epi8(stop), tab = _mm256_set1_epi8('\t');
  LineSpan open;
  LineSpan* next = lines;
  if (end - p >= 64) {
    for (const char* last = end - 64; p <= last; p += 64) {
      const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
      if (!TakeLines(p, Mask64(low, high, s), Mask64(low, high, tab), &open, &next, lines + max)) {
        return max;
      }
    }
  }
  return ScanLinesFrom(p, end, stop, lines, max, static_cast<size_t>(next - lines), open);
}

// The blocks of TallyTabsAvx2, with an alarm of its own or (a CR file's
// walk, whose stop is its alarm) with none, which needs no third mask.
template <bool kAlarm>
TESSARY_AVX2 __attribute__((always_inline)) inline const char* TallyBlocksAvx2(
    const char* p, const char* end, char stop, char alarm, TabTally* tally) {
  const __m256i s = _mm256_set1_epi8(stop), a = _mm256_set1_epi8(alarm);
  const __m256i tab = _mm256_set1_epi8('\t');
  TabTally local = *tally;  // kept in registers, and written back at each exit
  if (end - p >= 64) {
    for (const char* last = end - 64; p <= last; p += 64) {
      const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
      int alarmAt = 0;
      const uint64_t alarms = kAlarm ? Mask64(low, high, a) : 0;
      if (TallyBlock(Mask64(low, high, s), Mask64(low, high, tab), alarms, &local, &alarmAt)) {
        *tally = local;
        return p + alarmAt;
      }
    }
  }
  *tally = local;
  return TallyTabsPlain(p, end, stop, alarm, tally);
}

TESSARY_AVX2 const char* TallyTabsAvx2(const char* p, const char* end, char stop, char alarm,
                                       TabTally* tally) {
  return alarm == stop ? TallyBlocksAvx2<false>(p, end, stop, alarm, tally)
                       : TallyBlocksAvx2<true>(p, end, stop, alarm, tally);
}

TESSARY_AVX2 size_t CountStopsAvx2(const char* p, const char* end, char stop) {
  const __m256i s = _mm256_set1_epi8(stop);
  size_t count = 0;
  for (; end - p >= 64; p += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    count += static_cast<size_t>(__builtin_popcountll(Mask64(low, high, s)));
  }
  return count + CountStopsPlain(p, end, stop);
}

#endif

std::vector<ScanKit> AvailableKits() {
  std::vector<ScanKit> kits = {
      {"plain", ScanLinePlain, ScanLinesPlain, TallyTabsPlain, CountStopsPlain}};
#if defined(__x86_64__)
  kits.push_back({"sse2", ScanLineSse2, ScanLinesSse2, TallyTabsSse2,
                  CountStopsSse2});  // every x86-64 processor has SSE2
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
      __builtin_cpu_supports("bmi")) {
    kits.push_back({"avx2", ScanLineAvx2, ScanLinesAvx2, TallyTabsAvx2, CountStopsAvx2});
  }
#endif
  return kits;
}

}  // namespace

const std::vector<ScanKit>& ScanKits() {
  static const std::vector<ScanKit> kits = AvailableKits();
  return kits;
}

}  // namespace tessary
