// LibreOffice's hold on a file it has open. Its process, soffice.bin, keeps
// the file open as long as it shows it, and beside the file lies its lock
// file ".~lock.<name>#" until it closes the file; it takes no lock on the
// file itself. A file it has open is one it goes on showing as it was when
// it opened it, and saves as that.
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

// What the run says before it replaces the output at path, whose lock file
// is there though no LibreOffice of this computer is seen to hold it.
std::string OutputOpenInLibreOffice(const std::string& path);

// Refuses to replace an output of paths that a LibreOffice of this computer
// holds open, before anything is written: it would go on showing the earlier
// one, and its save would put that back. Throws FileError (OpenInLibreOffice)
// for the first such output. Only an output with its lock file beside it is
// looked for, as LibreOffice makes one for each file it opens: one that
// holds a file whose lock file was deleted, or that makes none, is not seen.
void RefuseOutputsHeldByLibreOffice(const RunSettings& settings, const RunPaths& paths);

// RefuseOutputsHeldByLibreOffice, then warns host of each output of paths
// whose lock file is there all the same. That lock may be of a LibreOffice
// this computer cannot look into (another computer's or another user's, on
// a shared folder) or left behind by one that crashed; either way the run
// goes on.
void GuardOutputsFromLibreOffice(const RunSettings& settings, const RunPaths& paths, RunHost& host);

// Warns host when LibreOffice has the annotation file of paths open, before
// rows are added to it, so that it can be closed there first: its next save
// there would drop them.
void WarnOfAnnotationOpenInLibreOffice(const RunPaths& paths, RunHost& host);

}  // namespace tessary
