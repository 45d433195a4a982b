// The last-file record as the run writes it and the window reads it back.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "io/FileError.h"
#include "run/LastFileRecord.h"

namespace tessary {
namespace {

using testing::TempFolder;

TEST(LastFileRecord, ReadsBackWhatWasWritten) {
  TempFolder program;
  for (const std::string name :
       {"notes.txt", "two words.txt", "Ünïcödé notes.txt", "a\tb.txt", " spaced .txt "}) {
    WriteLastFileRecord(program / "LastFileOpened.txt", name);
    EXPECT_EQ(program.Read("LastFileOpened.txt"), name + "\r\n");
    EXPECT_EQ(ReadLastFileRecord(program / "LastFileOpened.txt"), name);
  }
}

TEST(LastFileRecord, ReadsTheFirstLineOfARecordWrittenElsewhere) {
  TempFolder program;
  program.Write("LastFileOpened.txt", "kept.txt\r\nsecond line\r\n");
  EXPECT_EQ(ReadLastFileRecord(program / "LastFileOpened.txt"), "kept.txt");
}

TEST(LastFileRecord, NoRecordIsAFileError) {
  TempFolder program;
  EXPECT_THROW(ReadLastFileRecord(program / "LastFileOpened.txt"), FileError);
}

}  // namespace
}  // namespace tessary
