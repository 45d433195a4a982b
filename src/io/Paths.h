// Paths as the run spells them: split into folder and name, joined, and
// compared by the file they name rather than by their letters.
#pragma once

#include <string>
#include <vector>

namespace tessary {

// A path's folder (the text before its last "/"; "/" for a file at the root,
// "." when there is no "/") and its last name, as the system resolves them.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts SplitPath(const std::string& path);

// name in folder: folder + "/" + name, the one way the run joins them.
std::string JoinPath(const std::string& folder, const std::string& name);

// True when the folder part of path (the text before its last "/", or the
// working folder when there is no "/") exists and is a folder.
bool FolderOfPathExists(const std::string& path);

// True when path names an existing folder, or an ordinary file; both
// follow a link.
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);

// Makes folder and every missing folder on the way to it, as mkdir -p does,
// and gives those it made, shortest first. Where one cannot be made, removes
// those it made first and throws FileError against folder.
std::vector<std::string> MakeFolders(const std::string& folder);

// Removes the folders that MakeFolders made, longest first, as far as they
// are still empty; a folder something was put in meanwhile stays.
void RemoveFolders(const std::vector<std::string>& made);

// Whether a and b name the same file, however differently they are spelled:
// the same device and inode where both exist, the same name in the same
// folder where neither does.
bool NameSameFile(const std::string& a, const std::string& b);

// Whether standard output is the file that path names, as it is when a
// shell redirects it there.
bool StandardOutputIs(const std::string& path);

}  // namespace tessary
