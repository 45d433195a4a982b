// Loading the workbook library: a library that cannot be loaded, or that is
// not the workbook library, fails the workbook with a message that says so.
#include <gtest/gtest.h>

#include <string>

#include "io/FileError.h"
#include "workbook/XlsxLibrary.h"

namespace tessary {
namespace {

std::string FailureOf(const char* fileName) {
  try {
    OpenXlsxLibrary(fileName, "/home/user/Tessary/Interpreted.xlsx");
  } catch (const FileError& error) {
    EXPECT_EQ(error.Path(), "/home/user/Tessary/Interpreted.xlsx");
    return error.what();
  }
  return "loaded";
}

TEST(XlsxLibrary, ALibraryThatCannotBeUsedFailsTheWorkbook) {
  const std::string absent = FailureOf("libtessary-absent.so.0");
  EXPECT_EQ(absent.rfind("Cannot load the workbook library (", 0), 0u) << absent;
  EXPECT_NE(absent.find("libtessary-absent.so.0"), std::string::npos) << absent;
  EXPECT_NE(absent.find("): /home/user/Tessary/Interpreted.xlsx"), std::string::npos) << absent;
  // zlib loads but is no workbook library.
  EXPECT_EQ(FailureOf("libz.so.1"),
            "The workbook library libz.so.1 lacks workbook_new_opt: "
            "/home/user/Tessary/Interpreted.xlsx");
}

}  // namespace
}  // namespace tessary
