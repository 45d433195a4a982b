// The whole run on arbitrary annotation, grammar, trace and parameters files:
// either it fails with a known kind and leaves the earlier output as it was,
// or it writes one row per annotation line, one per parameter line, and the
// heading and closing rows.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "run/RunInterpretation.h"
#include "text/FileError.h"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

class FuzzHost : public RunHost {
 public:
  bool ReadAndSetRanOnce() override { return false; }
  void SetCaption(const std::string& caption) override { this->caption = caption; }
  bool AskYesNo(const std::string&) override { return true; }
  void EndProgram() override { std::abort(); }  // neither No nor a second run happens here
  void ReportFailure(const std::string& message) override { failure = message; }
  std::string caption;
  std::string failure;
};

size_t Rows(const std::string& bytes) {
  size_t rows = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    ++rows;
  }
  return rows;
}

std::string Read(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) std::abort();
  std::string bytes;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

const char* const kKinds[] = {
    "File not found: ", "Path not found: ", "Input past end of file: ", "Overflow: "};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzFolder& folder = fuzz::Folder();
  const std::string program = folder / "program", learner = folder / "learner";
  fs::remove_all(program);
  fs::remove_all(learner);
  fs::create_directories(program);
  fs::create_directories(learner);

  // The input holds up to four files separated by "|||"; a file the input
  // does not reach is missing.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string names[] = {"program/notes.txt", "learner/grammar.txt",
                               "learner/programtrace.txt", "learner/parameters.params"};
  size_t start = 0;
  for (const std::string& name : names) {
    if (start > input.size()) break;
    const size_t end = std::min(input.find("|||", start), input.size());
    folder.Write(name, input.substr(start, end - start));
    start = end + 3;
  }
  const std::string output = program + "/Interpretednotes.txt";
  folder.Write("program/Interpretednotes.txt", "earlier");
  const std::vector<std::string> before = Listing(program);

  RunSettings settings;
  settings.LearnerFolder = learner;
  settings.AnnotationFileName = "notes.txt";
  settings.ProgramFolder = program;
  FuzzHost host;
  RunInterpretation(settings, host);

  std::vector<std::string> expected = before;
  expected.push_back("LastFileOpened.txt");
  std::sort(expected.begin(), expected.end());
  if (Listing(program) != expected) std::abort();  // no temporary file is ever left

  if (!host.failure.empty()) {
    bool known = false;
    for (const char* kind : kKinds) known = known || host.failure.rfind(kind, 0) == 0;
    if (!known) std::abort();
    if (Read(output) != "earlier") std::abort();
    return 0;
  }
  const size_t rows = Rows(Read(output));
  if (rows != fuzz::Lines(folder / names[0]) + fuzz::Lines(folder / names[3]) + 1) std::abort();
  return 0;
}
