/*
 * Strips the extension from a file name, ignoring dots in folder names and a dot that starts the
 * last name.
 */
#include "text/Extension.h"

namespace tessary {

std::string WithoutExtension(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.rfind('.');
  // For "a.b/c", the last dot is at 1, before start 4, so the name comes back whole.
  if (dot == std::string::npos || dot <= start) return name;
  return name.substr(0, dot);
}

}  // namespace tessary
