// The last-file record as the run writes it and the window reads it back.
#include <gtest/gtest.h>
#include <unistd.h>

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

// The message of the failure that reading the record at path throws.
std::string ReadFailure(const std::string& path) {
  try {
    ReadLastFileRecord(path);
  } catch (const FileError& failure) {
    return failure.what();
  }
  return "no failure";
}

TEST(LastFileRecord, ReadsARecordUpToTheLargestAndRefusesALargerOne) {
  TempFolder program;
  const std::string record = program / "LastLearnerFolder.txt";
  const std::string longest(kLargestRecord - 2, 'a');
  program.Write("LastLearnerFolder.txt", longest + "\r\n");
  EXPECT_EQ(ReadLastFileRecord(record), longest);
  program.Write("LastLearnerFolder.txt", longest + "\r\n\n");
  EXPECT_EQ(ReadFailure(record), "File too large: " + record);
  // A file of 256 MB without a line end, all of it a hole: refused by its
  // size, where read it would be one line of NULs.
  program.Write("LastLearnerFolder.txt", "");
  ASSERT_EQ(truncate(record.c_str(), off_t{256} << 20), 0);
  EXPECT_EQ(ReadFailure(record), "File too large: " + record);
}

TEST(LastFileRecord, ARecordWhoseLineHoldsANulIsRefused) {
  TempFolder program;
  const std::string record = program / "LastLearnerFolder.txt";
  program.Write("LastLearnerFolder.txt", std::string("planted\0learner\r\n", 17));
  EXPECT_EQ(ReadFailure(record), "Name holds a NUL byte: " + record + ", line 1");
  // A NUL after the first line is no part of the record.
  program.Write("LastLearnerFolder.txt", std::string("learner\r\nx\0y\r\n", 14));
  EXPECT_EQ(ReadLastFileRecord(record), "learner");
}

TEST(LastFileRecord, ATextHoldingANulIsNotWritten) {
  TempFolder program;
  const std::string record = program / "LastFileOpened.txt";
  WriteLastFileRecord(record, "earlier.txt");
  try {
    WriteLastFileRecord(record, std::string("planted\0notes.txt", 17));
    ADD_FAILURE() << "written";
  } catch (const FileError& failure) {
    EXPECT_EQ(std::string(failure.what()), "Name holds a NUL byte: planted<NUL>notes.txt");
  }
  EXPECT_EQ(program.Read("LastFileOpened.txt"), "earlier.txt\r\n");
  EXPECT_EQ(program.Listing(), "LastFileOpened.txt");
}

}  // namespace
}  // namespace tessary
