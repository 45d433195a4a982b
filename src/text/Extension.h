// The extension of a file name: the text of its last name from the last dot on.
#pragma once

#include <string>

namespace tessary {

// name without its extension: "a/notes.txt" gives "a/notes". A name whose
// only dot is its first character (".profile") has no extension.
std::string WithoutExtension(const std::string& name);

}  // namespace tessary
