// Whether a zip file that a library wrote is whole: read back, after the
// library said it was done, through System.
#pragma once

#include <string>
#include <vector>

#include "io/File.h"

namespace tessary {

// Checks that zip, open for reading, is a whole zip file holding every one
// of parts, none of them empty. With workbookLibrary (dlopen's handle; the
// zlib it loads inflates), each member is inflated too: its bytes must be
// what the directory says, and each XML part a document that ends as it
// began, with its root element's end. Throws FileError against reportPath
// when it is not, or when it cannot be read.
void CheckWholeZip(const File& zip, const std::vector<std::string>& parts,
                   const std::string& reportPath, void* workbookLibrary);

}  // namespace tessary
