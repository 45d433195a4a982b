// The name of the workbook's one sheet, taken from the annotation file's name.
#pragma once

#include <string>

namespace tessary {

// The most characters a sheet name may have.
inline constexpr size_t kSheetNameLimit = 31;

// The last name of annotationFileName without its extension, with each of
// []:*?/\ and each control character replaced by "_", as is an apostrophe at
// either end, cut at 31 characters; "Sheet1" when nothing is left.
std::string SheetName(const std::string& annotationFileName);

}  // namespace tessary
