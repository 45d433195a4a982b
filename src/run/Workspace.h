// Where a copy of Tessary keeps the annotation files, the interpreted files
// and the last-file record: a copy run where it was built keeps them beside
// its executable; an installed copy, whose folder may be shared and
// read-only, keeps them in a visible folder of each user's own.
#pragma once

#include <string>

namespace tessary {

// The file beside an installed copy's executables that marks it as installed.
inline constexpr const char* kInstalledCopyMark = "installed-copy";

// The example annotation file that a new workspace starts with.
inline constexpr const char* kExampleAnnotationName = "AnnotatedTempGrammar.txt";

// The program folder of the executables in executableFolder: that folder
// itself, unless it holds kInstalledCopyMark; then tessaryHome when it is not
// empty (from the working folder when relative), else home + "/Tessary".
std::string ProgramFolderFor(const std::string& executableFolder, const std::string& tessaryHome,
                             const std::string& home);

// Where an installed copy in executableFolder (PREFIX/lib/tessary) finds the
// example: PREFIX/share/tessary.
std::string InstalledExamplePath(const std::string& executableFolder);

// When folder does not exist, makes it and any missing parents and copies the
// file at examplePath into it under kExampleAnnotationName. An existing folder
// is left exactly as it is, so nothing in it is ever overwritten. Throws
// FileError, and then leaves no folder it made, unless the example took its
// name there whole (only putting the new entry on disk failed).
void PrepareWorkspace(const std::string& folder, const std::string& examplePath);

// The program folder of this process, whose executables lie in
// executableFolder, by ProgramFolderFor with the environment's TESSARY_HOME
// and the user's home folder; a workspace it names is prepared first.
// Throws FileError.
std::string OpenProgramFolder(const std::string& executableFolder);

}  // namespace tessary
