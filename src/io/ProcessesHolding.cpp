#include "io/ProcessesHolding.h"

#include <algorithm>
#include <cerrno>

#include "io/Platform.h"
#include "io/System.h"

namespace tessary {
namespace {

const std::string kProc = "/proc";

bool AllDigits(const std::string& entry) {
  return !entry.empty() &&
         std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A process that ends while it is looked into has its entries vanish.
bool Gone(int err) { return err == ENOENT || err == ESRCH; }

enum class Look { Done, Gone, Unreadable };

// The name of process pid, without its line end, in *name.
Look NameOf(System& system, const File& proc, const std::string& pid, std::string* name) {
  File comm;
  if (const int err = system.OpenAt(proc, pid + "/comm", &comm)) {
    return Gone(err) ? Look::Gone : Look::Unreadable;
  }
  char text[64];
  size_t got = 0;
  if (const int err = system.ReadSome(comm, text, sizeof text, 0, &got)) {
    return Gone(err) ? Look::Gone : Look::Unreadable;
  }
  name->assign(text, got);
  if (!name->empty() && name->back() == '\n') name->pop_back();
  return Look::Done;
}

// Marks Held each of files, where known[i], that process pid has open.
Look MarkHeld(System& system, const std::string& pid, const std::vector<FileInfo>& files,
              const std::vector<bool>& known, std::vector<Holding>& holding) {
  const std::string folder = kProc + "/" + pid + "/fd";
  File fds;
  std::vector<std::string> entries;
  if (const int err = system.Open(folder, Opening::Folder, &fds)) {
    return Gone(err) ? Look::Gone : Look::Unreadable;  // EACCES: another user's process
  }
  if (system.List(fds, &entries) != 0) return Look::Unreadable;
  Look look = Look::Done;
  for (const std::string& entry : entries) {
    if (!AllDigits(entry)) continue;  // "." and ".."; the rest are descriptors, digits too
    FileInfo open;
    if (const int err = system.StatusOfPath(folder + "/" + entry, true, &open)) {
      if (!Gone(err)) look = Look::Unreadable;
      continue;
    }
    for (size_t i = 0; i < files.size(); ++i) {
      if (known[i] && open.SameFileAs(files[i])) holding[i] = Holding::Held;
    }
  }
  return look;
}

}  // namespace

std::vector<Holding> HeldByProcessesNamed(const std::string& name,
                                          const std::vector<std::string>& paths) {
  System& system = CurrentSystem();
  std::vector<Holding> holding(paths.size(), Holding::NotHeld);
  std::vector<FileInfo> files(paths.size());
  std::vector<bool> known(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    known[i] = system.StatusOfPath(paths[i], true, &files[i]) == 0;
  }
  if (std::find(known.begin(), known.end(), true) == known.end()) return holding;

  const auto unknownUnlessHeld = [&] {
    for (size_t i = 0; i < paths.size(); ++i) {
      if (known[i] && holding[i] != Holding::Held) holding[i] = Holding::Unknown;
    }
    return holding;
  };
  // A /proc that does not list this very process is none: an empty folder
  // in a chroot, or the web page's file system.
  File proc;
  std::vector<std::string> entries;
  if (system.Open(kProc, Opening::Folder, &proc) != 0 || system.List(proc, &entries) != 0 ||
      std::find(entries.begin(), entries.end(), std::to_string(ProcessId())) == entries.end()) {
    return unknownUnlessHeld();
  }
  bool seenAll = true;
  for (const std::string& pid : entries) {
    if (!AllDigits(pid)) continue;
    std::string processName;
    const Look named = NameOf(system, proc, pid, &processName);
    if (named == Look::Unreadable) seenAll = false;
    if (named != Look::Done || processName != name) continue;
    if (MarkHeld(system, pid, files, known, holding) == Look::Unreadable) seenAll = false;
  }
  return seenAll ? holding : unknownUnlessHeld();
}

}  // namespace tessary
