// LibreOffice's mark on a file it has open: a lock file ".~lock.<name>#"
// beside it, there until it closes the file. A file it has open is one it
// goes on showing as it was when it opened it, and saves as that.
#pragma once

#include <string>

namespace tessary {

// ".~lock.<name>#" in the folder of path, whose name is <name>.
std::string LibreOfficeLockPath(const std::string& path);

// Whether LibreOffice's lock file for path is there. A lock left behind by a
// LibreOffice that was killed counts too: only the name is looked at.
bool LibreOfficeHasOpen(const std::string& path);

// What the run says before it adds rows to the annotation file at path,
// which LibreOffice has open.
std::string AnnotationOpenInLibreOffice(const std::string& path);

// What the run says before it replaces the output at path, which
// LibreOffice has open.
std::string OutputOpenInLibreOffice(const std::string& path);

}  // namespace tessary
