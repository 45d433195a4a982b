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

// Whether process pid is ending: killed, ended and waiting to be reaped, or
// gone.
// Once its memory is given back (a vsize of 0) its /proc entries are root's,
// so that only root may look in, and the files it still has are closed a
// moment later; a zombie has none. LibreOffice never runs without memory.
bool Ending(System& system, const File& proc, const std::string& pid) {
  File stat;
  if (const int err = system.OpenAt(proc, pid + "/stat", &stat)) return Gone(err);
  char text[1024];
  size_t got = 0;
  if (const int err = system.ReadSome(stat, text, sizeof text, 0, &got)) return Gone(err);
  // "pid (name) state ppid ...": the name may hold ") ", the fields follow the last.
  const std::string line(text, got);
  const size_t close = line.rfind(") ");
  if (close == std::string::npos) return false;
  std::vector<std::string> fields;
  size_t at = close + 2;
  while (at < line.size()) {
    const size_t end = std::min(line.find(' ', at), line.size());
    fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  constexpr size_t kState = 0, kVirtualSize = 20;  // fields 3 and 23 of proc(5)
  return fields.size() > kVirtualSize &&
         (fields[kState] == "Z" || fields[kState] == "X" || fields[kVirtualSize] == "0");
}

// Marks Held each of files, where known[i], that process pid has open.
Look MarkHeld(System& system, const File& proc, const std::string& pid,
              const std::vector<FileInfo>& files, const std::vector<bool>& known,
              std::vector<Holding>& holding) {
  const std::string folder = kProc + "/" + pid + "/fd";
  File fds;
  std::vector<std::string> entries;
  if (const int err = system.Open(folder, Opening::Folder, &fds)) {
    if (Gone(err) || Ending(system, proc, pid)) return Look::Gone;
    return Look::Unreadable;  // EACCES: another user's process
  }
  if (const int err = system.List(fds, &entries)) {
    return Gone(err) ? Look::Gone : Look::Unreadable;
  }
  Look look = Look::Done;
  for (const std::string& entry : entries) {
    if (!AllDigits(entry)) continue;  // "." and ".."; the rest are descriptors, digits too
    FileInfo open;
    if (const int err = system.StatusOfPath(folder + "/" + entry, true, &open)) {
      if (Gone(err) || Ending(system, proc, pid)) return Look::Gone;
      look = Look::Unreadable;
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
    if (MarkHeld(system, proc, pid, files, known, holding) == Look::Unreadable) seenAll = false;
  }
  return seenAll ? holding : unknownUnlessHeld();
}

}  // namespace tessary
