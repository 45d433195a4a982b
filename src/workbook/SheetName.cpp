#include "workbook/SheetName.h"

#include <string_view>

#include "text/Extension.h"
#include "workbook/CellText.h"

namespace tessary {

std::string SheetName(const std::string& annotationFileName) {
  const std::string bare = WithoutExtension(annotationFileName);
  const size_t slash = bare.rfind('/');
  std::u32string characters =
      Characters(slash == std::string::npos ? bare : bare.substr(slash + 1));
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

}  // namespace tessary
