// The case folding of sheet names against its plain twin, Python's
// str.upper().casefold(), for every character; and the run sheets it keeps
// apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "workbook/CaseFolding.h"
#include "workbook/CellText.h"
#include "workbook/SheetName.h"

namespace tessary {
namespace {

// Python's key of every character that has one other than itself.
std::map<char32_t, std::u32string> PythonKeys() {
  // The Python script skips surrogates and prints one line per code point whose key differs from
  // the character itself: the code point first, then the key's code points, all in decimal and
  // space-separated.
  const std::string command = std::string(TESSARY_PYTHON3) +
                              " -c 'import sys\n"
                              "for c in range(0x110000):\n"
                              "  if 0xD800 <= c < 0xE000: continue\n"
                              "  k = chr(c).upper().casefold()\n"
                              "  if k != chr(c): print(c, *[ord(x) for x in k])'";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string dump;
  char chunk[4096];
  // Reads the script's whole output, 4096 bytes at a time.
  for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) dump.append(chunk, got);
  // pclose gives the script's exit status, so a failed script fails this check.
  EXPECT_EQ(pclose(pipe), 0);
  std::map<char32_t, std::u32string> keys;
  std::istringstream lines(dump);
  // On each line, the first number is the character and the rest are its key; a key may be several
  // characters long, as when ß becomes ss.
  for (std::string line; std::getline(lines, line);) {
    std::istringstream numbers(line);
    unsigned long c = 0, k = 0;
    numbers >> c;
    std::u32string key;
    while (numbers >> k) key += static_cast<char32_t>(k);
    keys[static_cast<char32_t>(c)] = key;
  }
  return keys;
}

TEST(CaseFolding, EveryCharacterIsFoldedAsPythonFoldsItsUpperCase) {
  const std::map<char32_t, std::u32string> keys = PythonKeys();
  // Checks that the map is large, so an empty map cannot pass by expecting every character to fold
  // to itself.
  ASSERT_GT(keys.size(), 1000u);  // the twin ran
  size_t differ = 0;
  // Code points missing from the map must fold to themselves.
  for (char32_t c = 0; c < 0x110000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    const auto found = keys.find(c);
    const std::u32string expected = found == keys.end() ? std::u32string(1, c) : found->second;
    // ++differ runs only on a mismatch, so every mismatch is counted, but only the first ten are
    // reported, by hex code point.
    if (CaseFolded(std::u32string(1, c)) != expected && ++differ <= 10) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned long>(c);
    }
  }
  EXPECT_EQ(differ, 0u);
}

TEST(CaseFolding, NamesThatDifferOnlyInCaseGiveOneKey) {
  const std::vector<std::vector<std::string>> alike = {{"Ärger", "ärger", "ÄRGER"},
                                                       {"Σ", "σ", "ς"},
                                                       {"ǅ", "Ǆ", "ǆ"},
                                                       {"Straße", "STRASSE", "strasse", "STRAẞE"},
                                                       {"ı", "I", "i"},
                                                       {"Ω", "ω", "Ω"}};
  for (const std::vector<std::string>& names : alike) {
    for (const std::string& name : names) {
      EXPECT_EQ(CaseFolded(Characters(name)), CaseFolded(Characters(names[0]))) << name;
    }
  }
  // Folding keeps diacritics: Ä and A give different keys.
  EXPECT_NE(CaseFolded(Characters("Ärger")), CaseFolded(Characters("Arger")));
}

// Each run sheet's name differs from the others' under case folding,
// whatever case the runs' names differ in; bytes that are not UTF-8 are
// names too.
TEST(RunSheetNames, SheetNamesDifferBeyondAsciiCase) {
  // runs are the run names passed in, and sheets are the sheet names expected for them, with
  // "Compared" as the name already taken.
  struct Case {
    std::vector<std::string> runs, sheets;
  };
  // A name whose key is already taken gets " (n)", where n counts the names with that key so far.
  // σ, second after Σ, becomes "σ (2)". COMPARED becomes "COMPARED (2)" because "Compared" comes
  // first, while Çompared folds differently and keeps its name.
  const std::vector<Case> cases = {
      {{"Ärger", "ärger"}, {"Ärger", "ärger (2)"}},
      {{"Σ", "σ", "ς"}, {"Σ", "σ (2)", "ς (3)"}},
      {{"ǅ", "Ǆ", "ǆ"}, {"ǅ", "Ǆ (2)", "ǆ (3)"}},
      {{"Straße", "STRASSE"}, {"Straße", "STRASSE (2)"}},
      {{"COMPARED", "Çompared"}, {"COMPARED (2)", "Çompared"}},
      {{"caf\xE9", "CAF\xC9", "\xFF\xFE"}, {"café", "CAFÉ (2)", "ÿþ"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunSheetNames(c.runs, "Compared"), c.sheets);
    // The list of taken keys starts with the key of "Compared", so run sheets must differ from
    // that sheet too.
    std::vector<std::u32string> keys = {CaseFolded(Characters("Compared"))};
    for (const std::string& sheet : RunSheetNames(c.runs, "Compared")) {
      const std::u32string key = CaseFolded(Characters(sheet));
      // Every sheet's key is compared with each key before it, so any two sheets that fold alike
      // fail the test.
      for (const std::u32string& earlier : keys) EXPECT_NE(key, earlier) << sheet;
      keys.push_back(key);
    }
  }
}

}  // namespace
}  // namespace tessary
