#include "workbook/SheetName.h"

#include <algorithm>
#include <string_view>

#include "text/Extension.h"
#include "workbook/CaseFolding.h"
#include "workbook/CellText.h"

namespace tessary {

std::string SheetName(const std::string& annotationFileName) {
  const std::string bare = WithoutExtension(annotationFileName);
  const size_t slash = bare.rfind('/');
  return SheetNameOf(slash == std::string::npos ? bare : bare.substr(slash + 1));
}

std::string SheetNameOf(const std::string& text) {
  std::u32string characters = Characters(text);
  std::string name;
  size_t units = 0;  // counted in UTF-16 units, as the spreadsheet counts them
  for (size_t i = 0; i < characters.size(); ++i) {
    char32_t c = characters[i];
    const bool edge = i == 0 || i + 1 == characters.size();
    // The spreadsheet refuses these in a sheet name; XML cannot hold the controls.
    if (std::u32string_view(U"[]:*?/\\").find(c) != std::u32string_view::npos || c < 0x20 ||
        c == 0x7F || c == 0xFFFE || c == 0xFFFF || (edge && c == '\'')) {
      c = '_';
    }
    units += c >= 0x10000 ? 2 : 1;
    if (units > kSheetNameLimit) break;
    AppendUtf8(name, c);
  }
  if (!name.empty() && name.back() == '\'') name.back() = '_';  // an end made by the cut
  return name.empty() ? "Sheet1" : name;
}

namespace {

// The name as the spreadsheet compares sheet names: without case.
std::u32string Folded(const std::string& name) { return CaseFolded(Characters(name)); }

// name with suffix, name cut at a whole character so that both fit.
std::string WithSuffix(const std::string& name, const std::string& suffix) {
  const std::u32string characters = Characters(name);
  std::string cut;
  size_t units = suffix.size();  // the suffix is ASCII
  for (const char32_t c : characters) {
    units += c >= 0x10000 ? 2 : 1;
    if (units > kSheetNameLimit) break;
    AppendUtf8(cut, c);
  }
  if (!cut.empty() && cut.back() == '\'') cut.back() = '_';
  return cut + suffix;
}

}  // namespace

std::vector<std::string> RunSheetNames(const std::vector<std::string>& runNames,
                                       const std::string& taken) {
  std::vector<std::u32string> used = {Folded(taken)};
  std::vector<std::string> names;
  for (const std::string& runName : runNames) {
    const std::string base = SheetNameOf(runName);
    std::string name = base;
    for (int n = 2; std::find(used.begin(), used.end(), Folded(name)) != used.end(); ++n) {
      name = WithSuffix(base, " (" + std::to_string(n) + ")");
    }
    used.push_back(Folded(name));
    names.push_back(name);
  }
  return names;
}

}  // namespace tessary
