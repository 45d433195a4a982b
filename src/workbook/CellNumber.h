// A number as a workbook cell holds it: the fewest digits that read back as
// the same double, so that a spreadsheet shows -812.44 as -812.44, and
// every digit it shows and computes with is one the number has.
#pragma once

#include <cstddef>

namespace tessary {

// The most bytes WriteCellNumber writes: "-2.2250738585072014E-308".
inline constexpr size_t kLongestCellNumber = 24;

// Writes value at to and returns the byte after it: WriteShortestDecimal's
// digits, laid out as printf's "%.16G" lays out its own: plainly when the
// power of ten of the first digit is -4 to 15 ("-812.44", "0.0001",
// "1000000000000000", "-0"), else as "1E-05" and "1.2345678901234568E+17".
// Python's repr lays out the same, but for its ".0" and its lower-case "e".
// REQUIRES: value is finite; to has room for kLongestCellNumber bytes.
char* WriteCellNumber(double value, char* to);

}  // namespace tessary
