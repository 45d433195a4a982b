// The workbook's file name and the name of its sheet.
#include <gtest/gtest.h>

#include "run/InterpretedFileName.h"
#include "workbook/SheetName.h"

namespace tessary {
namespace {

// The last extension of the final path component becomes .xlsx, and "Interpreted" is put in front.
// A trailing dot is dropped. A dot in a folder name, or the leading dot of a hidden file, is no
// extension. The second case shows that Testing.txt gives InterpretedGrammar.xlsx.
TEST(WorkbookFileName, ReplacesOrAddsTheExtension) {
  const struct {
    const char* annotation;
    const char* workbook;
  } cases[] = {
      {"AnnotatedTempGrammar.txt", "InterpretedAnnotatedTempGrammar.xlsx"},
      {"Testing.txt", "InterpretedGrammar.xlsx"},
      {"notes", "Interpretednotes.xlsx"},
      {"notes.tar.gz", "Interpretednotes.tar.xlsx"},
      {"notes.", "Interpretednotes.xlsx"},
      {"a.b/notes", "Interpreteda.b/notes.xlsx"},
      {"sub/.hidden", "Interpretedsub/.hidden.xlsx"},
      {"", "Interpreted.xlsx"},
  };
  for (const auto& c : cases) EXPECT_EQ(WorkbookFileName(c.annotation), c.workbook) << c.annotation;
}

// The sheet name is the final component without its extension. Characters a sheet name cannot hold
// become '_', and so does an apostrophe at either end. The name is cut to 31 characters first. For
// example, 30 digits and "'x" cut to end in "'", which then becomes '_'. An empty name gives
// Sheet1.
TEST(SheetName, IsTheAnnotationFileNameAsASheetMayHaveIt) {
  const struct {
    const char* annotation;
    const char* sheet;
  } cases[] = {
      {"AnnotatedTempGrammar.txt", "AnnotatedTempGrammar"},
      {"a[b]:c*d?e.txt", "a_b__c_d_e"},
      {"sub/notes.txt", "notes"},
      {"back\\slash.txt", "back_slash"},
      {"'quoted'.txt", "_quoted_"},
      {"it's.txt", "it's"},
      {"line\nbreak.txt", "line_break"},
      {"caf\xE9.txt", "caf\xC3\xA9"},  // Windows-1252
      {"\xC5\x8B-notes.txt", "\xC5\x8B-notes"},
      {"1234567890123456789012345678901234567890.txt", "1234567890123456789012345678901"},
      {"123456789012345678901234567890'x.txt", "123456789012345678901234567890_"},
      {".txt", ".txt"},
      {"", "Sheet1"},
      {"sub/", "Sheet1"},
  };
  for (const auto& c : cases) EXPECT_EQ(SheetName(c.annotation), c.sheet) << c.annotation;
}

}  // namespace
}  // namespace tessary
