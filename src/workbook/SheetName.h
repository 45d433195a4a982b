// The names of the workbook's sheets: taken from the annotation file's name,
// or from the names of the runs a comparison shows.
#pragma once

#include <string>
#include <vector>

namespace tessary {

// The most characters a sheet name may have.
inline constexpr size_t kSheetNameLimit = 31;

// The last name of annotationFileName without its extension, made a sheet
// name by SheetNameOf.
std::string SheetName(const std::string& annotationFileName);

// text with each of []:*?/\ and each control character replaced by "_", as
// is an apostrophe at either end, cut at 31 characters; "Sheet1" when
// nothing is left.
std::string SheetNameOf(const std::string& text);

// The sheet name of each of runNames (SheetNameOf), each told apart from the
// ones before it and from taken, as the spreadsheet compares them (without
// case, beyond ASCII too: CaseFolded): a name already used gets " (2)",
// " (3)" and so on, cut to fit.
std::vector<std::string> RunSheetNames(const std::vector<std::string>& runNames,
                                       const std::string& taken);

}  // namespace tessary
