// Which processes of this computer hold a file open, as Linux's /proc
// tells: /proc/<pid>/comm names each process, and each /proc/<pid>/fd/*,
// followed, is one of the files it has open.
#pragma once

#include <string>
#include <vector>

namespace tessary {

enum class Holding {
  Held,     // a process of the name has the file open
  NotHeld,  // each process of the name was looked into, and none has it open
  Unknown,  // /proc could not tell: it cannot be read, or a process that is,
            // or may be, of the name could not be looked into
};

// For each of paths, whether a process named name (as /proc/<pid>/comm
// gives it, at most 15 bytes) has the file open; a path that names no file
// is NotHeld. Only the processes this runner may look into are seen: the open
// files of another user's process are hidden from all but root, and so a
// process of the name that another user runs, such as one that holds a file
// in a shared folder, makes every file it might hold Unknown.
std::vector<Holding> HeldByProcessesNamed(const std::string& name,
                                          const std::vector<std::string>& paths);

}  // namespace tessary
