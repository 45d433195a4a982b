// The check of a written workbook: a whole one passes, and one cut short,
// with a part missing, empty or out of place, fails naming the workbook.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "io/FileError.h"
#include "io/System.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"
#include "workbook/WholeZip.h"
#include "workbook/XlsxLibrary.h"

namespace tessary {
namespace {

using testing::TempFolder;

const std::vector<std::string> kParts = {"[Content_Types].xml", "xl/workbook.xml",
                                         "xl/worksheets/sheet1.xml"};

// The check's verdict on the bytes of a zip: "" when whole, else its message.
std::string Verdict(const TempFolder& folder, const std::string& bytes) {
  folder.Write("book.xlsx", bytes);
  const File file = CurrentSystem().OpenForReading(folder / "book.xlsx");
  try {
    CheckWholeZip(file, kParts, "book.xlsx", TheXlsxLibrary("book.xlsx").handle);
    return "";
  } catch (const FileError& failure) {
    return failure.what();
  }
}

// A zip that Python's zipfile writes from name=text pairs, deflated.
std::string PythonZip(const TempFolder& folder, const std::string& members) {
  const std::string command =
      std::string(TESSARY_PYTHON3) +
      " -c 'import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], \"w\", zipfile.ZIP_DEFLATED) as z:\n"
      "    for m in sys.argv[2:]:\n"
      "        name, text = m.split(\"=\", 1)\n"
      "        z.writestr(name, text)' '" +
      (folder / "made.zip") + "' " + members;
  if (std::system(command.c_str()) != 0) return "";
  return folder.Read("made.zip");
}

// The zip at from written again by Python's zipfile, deflated, with the
// member named member cut to its first keep bytes, a Python expression of
// its data ("len(data)" keeps it whole): a zip consistent in every size
// and CRC, whatever the member lost.
std::string Rezipped(const TempFolder& folder, const std::string& from, const std::string& member,
                     const std::string& keep) {
  const std::string command =
      std::string(TESSARY_PYTHON3) +
      " -c 'import sys, zipfile\n"
      "src, dst, member, keep = sys.argv[1:5]\n"
      "with zipfile.ZipFile(src) as a, zipfile.ZipFile(dst, \"w\", zipfile.ZIP_DEFLATED) as z:\n"
      "    for info in a.infolist():\n"
      "        data = a.read(info)\n"
      "        if info.filename == member: data = data[:eval(keep)]\n"
      "        z.writestr(info.filename, data)' '" +
      from + "' '" + (folder / "rezipped.zip") + "' '" + member + "' '" + keep + "'";
  if (std::system(command.c_str()) != 0) return "";
  return folder.Read("rezipped.zip");
}

class WholeZipTest : public ::testing::Test {
 protected:
  // A workbook that a run writes.
  std::string Workbook() {
    learner.Write("grammar.txt", "h\r\nx\t*CC\t4.25\t14\r\n");
    learner.Write("programtrace.txt", "- *CC\t-0.42\t3.2\t.0004\t***\r\nall\t-812.44\r\n");
    learner.Write("parameters.params", "a=1\r\n");
    program.Write("notes.txt", "Name\r\n*CC\r\n");
    RunSettings settings;
    settings.LearnerFolders = {learner.Path()};
    settings.ProgramFolder = program.Path();
    settings.AnnotationFileName = "notes.txt";
    settings.WriteLastFileRecord = false;
    settings.Workbook = OutputPlace::File(program / "notes.xlsx");
    testing::RecordingHost host;
    RunInterpretation(settings, host);
    EXPECT_EQ(host.Failure(), "");
    return program.Read("notes.xlsx");
  }
  std::string WorkbookPath() const { return program / "notes.xlsx"; }

  TempFolder program, learner, work;
};

constexpr const char* kNotWhole = "Workbook not written whole: book.xlsx";

// No proper prefix of a whole workbook passes: every size up to the
// directory in strides, and every size within the directory and its end.
TEST_F(WholeZipTest, NoPrefixOfAWorkbookPasses) {
  const std::string whole = Workbook();
  ASSERT_EQ(Verdict(work, whole), "");
  std::vector<size_t> sizes;
  for (size_t size = 0; size + 1000 < whole.size(); size += 29) sizes.push_back(size);
  for (size_t size = whole.size() - 1000; size < whole.size(); ++size) sizes.push_back(size);
  for (const size_t size : sizes) {
    ASSERT_EQ(Verdict(work, whole.substr(0, size)), kNotWhole) << size << " of " << whole.size();
  }
}

TEST_F(WholeZipTest, BytesMissingOrChangedFail) {
  const std::string whole = Workbook();
  const size_t middle = whole.size() / 2;
  EXPECT_EQ(Verdict(work, whole.substr(0, middle) + whole.substr(middle + 1)), kNotWhole);
  EXPECT_EQ(Verdict(work, "x" + whole), kNotWhole);
  // A local header's size that differs from the directory's.
  std::string changed = whole;
  changed[18] = static_cast<char>(changed[18] ^ 1);
  EXPECT_EQ(Verdict(work, changed), kNotWhole);
}

TEST_F(WholeZipTest, PartsMissingOrEmptyFail) {
  const std::string all =
      "'[Content_Types].xml=<Types/>' 'xl/workbook.xml=<workbook/>' "
      "'xl/worksheets/sheet1.xml=<worksheet/>'";
  ASSERT_EQ(Verdict(work, PythonZip(work, all)), "");
  EXPECT_EQ(Verdict(work, PythonZip(work,
                                    "'[Content_Types].xml=' 'xl/workbook.xml=<workbook/>' "
                                    "'xl/worksheets/sheet1.xml=<worksheet/>'")),
            kNotWhole);
  EXPECT_EQ(Verdict(work, PythonZip(work,
                                    "'[Content_Types].xml=<Types/>' "
                                    "'xl/workbook.xml=<workbook/>'")),
            kNotWhole);
}

// A part cut short by a temporary file that was not checked goes into the
// zip with the size and CRC of what was left: the zip is consistent, but
// the part's XML ends before its root element does.
TEST_F(WholeZipTest, PartCutShortFails) {
  Workbook();
  const std::string sheet = "xl/worksheets/sheet1.xml";
  // Rezipping alone changes nothing.
  ASSERT_EQ(Verdict(work, Rezipped(work, WorkbookPath(), sheet, "len(data)")), "");
  for (const char* keep : {"1", "40", "len(data) // 2", "len(data) - 13", "len(data) - 1"}) {
    EXPECT_EQ(Verdict(work, Rezipped(work, WorkbookPath(), sheet, keep)), kNotWhole) << keep;
  }
  for (const char* part : {"[Content_Types].xml", "xl/workbook.xml", "_rels/.rels"}) {
    EXPECT_EQ(Verdict(work, Rezipped(work, WorkbookPath(), part, "len(data) - 1")), kNotWhole)
        << part;
  }
}

TEST_F(WholeZipTest, XmlPartsEndWithTheirRootElement) {
  const struct Case {
    const char* sheet;
    bool whole;
  } cases[] = {
      {"<worksheet/>", true},
      {"<?xml version=\"1.0\"?>\n<worksheet a=\"1\"><row/></worksheet>\n", true},
      {"<worksheet><row/></worksheet>", true},
      {"<worksheet><row/>", false},
      {"<worksheet><row/></row>", false},
      {"<?xml version=\"1.0\"?>\n<worksheet/><row>", false},
      {"<?xml version=\"1.0\"", false},
      {"text", false},
  };
  for (const Case& c : cases) {
    const std::string members =
        "'[Content_Types].xml=<Types/>' 'xl/workbook.xml=<workbook/>' "
        "'xl/worksheets/sheet1.xml=" +
        std::string(c.sheet) + "'";
    EXPECT_EQ(Verdict(work, PythonZip(work, members)), c.whole ? "" : kNotWhole) << c.sheet;
  }
}

}  // namespace
}  // namespace tessary
