// The programs' own __fprintf_chk, which the workbook library's number
// cells come through: the library's two formats of a cell written as the
// library writes them but for the digits, every other call as glibc prints
// it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int __fprintf_chk(FILE* stream, int flag, const char* format, ...);

namespace tessary {
namespace {

constexpr char kStyledCell[] = "<c r=\"%s\" s=\"%d\"><v>%.16G</v></c>";
constexpr char kPlainCell[] = "<c r=\"%s\"><v>%.16G</v></c>";

// What __fprintf_chk writes for format and args, which it says it wrote.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  if (stream == nullptr) return "no stream";
  const int written = __fprintf_chk(stream, 1, format, args...);
  std::fclose(stream);
  std::string printed(text, size);
  std::free(text);
  EXPECT_EQ(written, static_cast<int>(printed.size())) << printed;
  return printed;
}

// What the C library prints for format and args.
template <typename... Args>
std::string CLibrarys(const char* format, Args... args) {
  char text[256];
  const int size = std::snprintf(text, sizeof text, format, args...);
  return std::string(text, static_cast<size_t>(size));
}

TEST(NumberCells, TheLibrarysCellsHoldTheFewestDigits) {
  const struct Case {
    double value;
    const char* digits;
  } cases[] = {{-812.44, "-812.44"},
               {0.30000000000000004, "0.30000000000000004"},
               {1e-05, "1E-05"},
               {-0.0, "-0"},
               {123456789012345680.0, "1.2345678901234568E+17"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Printed(kStyledCell, "XFD1048576", 2147483647, c.value),
              std::string("<c r=\"XFD1048576\" s=\"2147483647\"><v>") + c.digits + "</v></c>");
    EXPECT_EQ(Printed(kStyledCell, "A1", -7, c.value),
              std::string("<c r=\"A1\" s=\"-7\"><v>") + c.digits + "</v></c>");
    EXPECT_EQ(Printed(kPlainCell, "B3", c.value),
              std::string("<c r=\"B3\"><v>") + c.digits + "</v></c>");
  }
}

TEST(NumberCells, EveryOtherCallIsTheCLibrarys) {
  EXPECT_EQ(Printed("<c r=\"%s\" t=\"s\"><v>%d</v></c>", "C4", 12),
            CLibrarys("<c r=\"%s\" t=\"s\"><v>%d</v></c>", "C4", 12));
  // Near the library's own formats, and not one of them.
  EXPECT_EQ(Printed("<c r=\"%s\"><v>%.16G</v></c>\n", "B3", -812.44),
            CLibrarys("<c r=\"%s\"><v>%.16G</v></c>\n", "B3", -812.44));
  EXPECT_EQ(Printed("<c r=\"%s\" s=\"%d\"><v>%.15G</v></c>", "B3", 1, -812.44),
            CLibrarys("<c r=\"%s\" s=\"%d\"><v>%.15G</v></c>", "B3", 1, -812.44));
  EXPECT_EQ(Printed("%.16G", -812.44), "-812.4400000000001");
  EXPECT_EQ(Printed("%s %d %.3f %% %c", "text", -3, 2.5, 'x'),
            CLibrarys("%s %d %.3f %% %c", "text", -3, 2.5, 'x'));
  EXPECT_EQ(Printed("no arguments"), "no arguments");
}

}  // namespace
}  // namespace tessary
