// Names as a spreadsheet compares them without case: Excel and LibreOffice
// take "Ärger" and "ärger", or "Σ" and "ς", for one sheet name.
#pragma once

#include <string>
#include <string_view>

namespace tessary {

// text with each character's upper case folded (Unicode 14's full case
// folding of its full upper case), so that two texts that a spreadsheet
// takes for one name, comparing them folded, in upper case or in lower
// case, give one key: "ß", "SS" and "ss" give "ss"; "ǅ", "Ǆ" and "ǆ" give "ǆ".
std::u32string CaseFolded(std::u32string_view text);

}  // namespace tessary
