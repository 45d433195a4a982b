#!/usr/bin/python3
# Writes src/workbook/CaseFoldingTable.h, the table behind CaseFolded: for
# every character, its upper case folded (Python's str.upper().casefold()),
# which puts together every two names that a spreadsheet takes for one,
# whether it compares them folded, in upper case or in lower case.
#
#   scripts/case_folding_table.py >src/workbook/CaseFoldingTable.h
import sys
import unicodedata

singles = []  # (character, its one-character key minus itself)
expansions = []  # (character, its key of two or three characters)
for c in range(0x110000):
    if 0xD800 <= c < 0xE000:
        continue
    key = chr(c).upper().casefold()
    if key == chr(c):
        continue
    if len(key) == 1:
        singles.append((c, ord(key) - c))
    else:
        expansions.append((c, key))

# Runs of characters one or two apart that move by one distance; each run
# takes consecutive entries, so that the runs never overlap.
ranges = []
i = 0
while i < len(singles):
    first, delta = singles[i]
    best, best_stride = 1, 1
    for stride in (1, 2):
        n = 1
        while (i + n < len(singles) and singles[i + n][0] == first + stride * n
               and singles[i + n][1] == delta):
            n += 1
        if n > best:
            best, best_stride = n, stride
    ranges.append((first, first + best_stride * (best - 1), best_stride, delta))
    i += best

out = sys.stdout
out.write("// Made by scripts/case_folding_table.py from Unicode %s: the key of each\n"
          "// character that CaseFolded changes.\n" % unicodedata.unidata_version)
out.write("#pragma once\n\n#include <cstdint>\n\nnamespace tessary {\n\n")
out.write("// Characters first to last, stride apart, whose key is the character plus delta.\n")
out.write("struct FoldRange {\n  char32_t first;\n  char32_t last;\n  uint32_t stride;\n"
          "  int32_t delta;\n};\n\n")
out.write("// A character whose key is two or three characters (the rest 0).\n")
out.write("struct FoldExpansion {\n  char32_t from;\n  char32_t to[3];\n};\n\n")
out.write("// clang-format off\n")
out.write("inline constexpr FoldRange kFoldRanges[] = {\n")
for first, last, stride, delta in ranges:
    out.write("    {0x%04X, 0x%04X, %d, %d},\n" % (first, last, stride, delta))
out.write("};\n\ninline constexpr FoldExpansion kFoldExpansions[] = {\n")
for c, key in expansions:
    to = [ord(k) for k in key] + [0] * (3 - len(key))
    out.write("    {0x%04X, {0x%04X, 0x%04X, 0x%04X}},\n" % (c, to[0], to[1], to[2]))
out.write("};\n// clang-format on\n\n}  // namespace tessary\n")
