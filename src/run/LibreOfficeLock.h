// LibreOffice's mark on a file it has open: a lock file ".~lock.<name>#"
// beside it, there until it closes the file. A file it has open is one it
// goes on showing as it was when it opened it, and saves as that.
#pragma once

#include <string>

#include "run/RunHost.h"
#include "run/RunPaths.h"
#include "run/RunSettings.h"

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

// Warns host of each output of paths that LibreOffice has open, before any
// is written: it would go on showing the earlier one.
void WarnOfOutputsOpenInLibreOffice(const RunSettings& settings, const RunPaths& paths,
                                    RunHost& host);

// Warns host when LibreOffice has the annotation file of paths open, before
// rows are added to it, so that it can be closed there first: its next save
// there would drop them.
void WarnOfAnnotationOpenInLibreOffice(const RunPaths& paths, RunHost& host);

}  // namespace tessary
