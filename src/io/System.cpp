#include "io/System.h"

#include "io/FileError.h"
#include "io/PosixSystem.h"

namespace tessary {
namespace {

// Made on first use, so that no other static's constructor finds it unmade.
PosixSystem& RealSystem() {
  static PosixSystem real;
  return real;
}

System* current = nullptr;  // nullptr for the real one

}  // namespace

FileInfo System::Status(const File& file, const std::string& path) {
  FileInfo info;
  if (const int err = StatusOf(file, &info)) throw ErrorFromErrno(err, path);
  return info;
}

System& CurrentSystem() { return current != nullptr ? *current : RealSystem(); }

System* ReplaceSystem(System* system) {
  System* const replaced = &CurrentSystem();
  current = system;
  return replaced;
}

}  // namespace tessary
