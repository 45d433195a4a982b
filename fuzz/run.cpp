// The whole run on arbitrary annotation, grammar, trace and parameters files,
// against a naive join written here from the table's rules: its own line
// splitting, plain tables scanned from the start, numbers through strtof and
// printf. The run gives the same bytes, or fails with the same message and
// leaves the earlier output as it was and no temporary file behind. The run
// asks about exactly the grammar entries that no line names, and a listing of
// the missing constraints gives the same names.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"
#include "run/AnnotationCoverage.h"
#include "run/MissingConstraint.h"
#include "run/RunInterpretation.h"
#include "run/RunPaths.h"

using namespace tessary;

namespace {

// The byte-order mark rule. Some Windows editors start a file with UTF-8's
// mark, EF BB BF. At the start of the annotation file it is copied to the
// start of the output, and the rest of the output is what the file without it
// gives; at the start of a learner file it is not part of the first line.
// Drops the mark from bytes and returns whether there was one.
bool DropByteOrderMark(std::string* bytes) {
  if (bytes->compare(0, 3, "\xEF\xBB\xBF") != 0) return false;
  bytes->erase(0, 3);
  return true;
}

// A file that holds any CR ends its lines at CR LF or a lone CR, and an LF
// stays inside its line; any other file ends them at LF. The last line needs
// no terminator, so a file of zero bytes has no lines.
std::vector<std::string> Lines(const std::string& bytes) {
  const char stop = bytes.find('\r') != std::string::npos ? '\r' : '\n';
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != stop) {
      line += bytes[i];
      continue;
    }
    lines.push_back(line);
    line.clear();
    if (stop == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string First(const std::string& s) { return s.substr(0, s.find('\t')); }

std::string Rest(const std::string& s) {
  const size_t tab = s.find('\t');
  return tab == std::string::npos ? "" : s.substr(tab + 1);
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

size_t Tabs(const std::string& s) {
  return static_cast<size_t>(std::count(s.begin(), s.end(), '\t'));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A weight: with SPACE, TAB and LF removed, a sign, digits with at most one
// ".", and an exponent (E or D, either case) when digits follow it, rounded
// once to single precision; 0 without digits.
float Weight(std::string s) {
  s.erase(
      std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; }),
      s.end());
  size_t end = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  size_t digits = 0;
  for (bool point = false; end < s.size(); ++end) {
    if (IsDigit(s[end])) {
      ++digits;
    } else if (s[end] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return 0;
  std::string number = s.substr(0, end);
  if (end < s.size() && std::string_view("eEdD").find(s[end]) != std::string_view::npos) {
    size_t last = end + 1;
    if (last < s.size() && (s[last] == '+' || s[last] == '-')) ++last;
    const size_t firstDigit = last;
    while (last < s.size() && IsDigit(s[last])) ++last;
    if (last > firstDigit) number += "e" + s.substr(end + 1, last - end - 1);
  }
  return std::strtof(number.c_str(), nullptr);
}

// A SPACE or "-", the digits of printf's %.7G, a SPACE.
std::string WeightText(float weight) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.7G", std::fabs(static_cast<double>(weight)));
  return (weight < 0 ? "-" : " ") + std::string(digits) + " ";
}

struct Files {
  std::string learner, program;                                  // folders
  std::optional<std::string> notes, grammar, trace, parameters;  // absent: no such file
};

struct Outcome {
  std::string output;                // the interpreted file, when the run succeeds
  std::string failure;               // the run's message, when it fails
  std::vector<std::string> missing;  // grammar entries no line names, when the run succeeds
};

Outcome FailsWith(const std::string& kind, const std::string& path, size_t line = 0) {
  return {"", kind + ": " + path + (line > 0 ? ", line " + std::to_string(line) : ""), {}};
}

Outcome NaiveRun(Files files) {
  const std::string grammarPath = files.learner + "/grammar.txt";
  if (!files.grammar) return FailsWith("File not found", grammarPath);
  DropByteOrderMark(&*files.grammar);
  const std::vector<std::string> grammarLines = Lines(*files.grammar);
  if (grammarLines.empty()) return FailsWith("Input past end of file", grammarPath);
  struct GrammarRow {
    std::string name;
    float weight;
    std::string viols;
  };
  std::vector<GrammarRow> grammar;
  for (size_t i = 1; i < grammarLines.size(); ++i) {
    const std::string fields = Rest(grammarLines[i]);
    const float weight = Weight(First(Rest(fields)));
    if (std::isinf(weight)) return FailsWith("Overflow", grammarPath, i + 1);
    grammar.push_back({Trim(First(fields)), weight, First(Rest(Rest(fields)))});
  }

  if (!files.trace) return FailsWith("File not found", files.learner + "/programtrace.txt");
  DropByteOrderMark(&*files.trace);
  std::vector<std::vector<std::string>> trace;  // name, Plog, ChiSquare, p, Significance
  std::string wholeGrammarPlog;
  for (const std::string& line : Lines(*files.trace)) {
    if (line.compare(0, 3, "all") == 0) {
      wholeGrammarPlog = First(Rest(line));
    } else if (line.compare(0, 2, "- ") == 0) {
      std::vector<std::string>& entry = trace.emplace_back();
      for (std::string fields = line.substr(2); entry.size() < 5; fields = Rest(fields)) {
        entry.push_back(First(fields));
      }
    }
  }

  const std::string notesPath = files.program + "/notes.txt";
  if (!files.notes) return FailsWith("File not found", notesPath);
  const bool mark = DropByteOrderMark(&*files.notes);
  const std::vector<std::string> notes = Lines(*files.notes);
  if (notes.empty()) return FailsWith("Input past end of file", notesPath);
  size_t maxTabs = 0;
  for (const std::string& line : notes) maxTabs = std::max(maxTabs, Tabs(line));

  std::string out = mark ? "\xEF\xBB\xBF" : "";
  out += "Index\t" + notes[0] + std::string(maxTabs - Tabs(notes[0]), '\t') +
         "\tWght.\tViols.\tDisc. order\tPlog\tChiSquare\tp\tSignificance\r\n";
  size_t row = 0;
  std::vector<bool> named(grammar.size(), false);
  for (size_t i = 1; i < notes.size(); ++i) {
    const std::string line = Trim(notes[i]);
    const std::string key = Trim(First(line));
    out += std::to_string(++row) + "\t" + line;
    size_t position = 0;  // of the first grammar entry named key, from 1; 0 for none
    for (size_t g = 0; g < grammar.size() && position == 0; ++g) {
      if (grammar[g].name == key) position = g + 1;
    }
    std::string groups;
    for (const std::vector<std::string>& entry : trace) {
      if (entry[0] == key) {
        groups += "\t" + entry[1] + "\t" + entry[2] + "\t" + entry[3] + "\t" + entry[4];
      }
    }
    if (position != 0) named[position - 1] = true;
    if (position == 0 && groups.empty()) {
      out += "\r\n";
      continue;
    }
    // Trace groups without a grammar entry still stand under their headings.
    out += std::string(maxTabs - Tabs(line) + 1, '\t');
    if (position == 0) {
      out += "\t\t";
    } else {
      const GrammarRow& entry = grammar[position - 1];
      out += WeightText(entry.weight) + "\t" + entry.viols + "\t " + std::to_string(position) + " ";
    }
    out += groups + "\r\n";
  }

  const std::string parametersPath = files.learner + "/parameters.params";
  if (!files.parameters) return FailsWith("File not found", parametersPath);
  DropByteOrderMark(&*files.parameters);
  for (const std::string& line : Lines(*files.parameters)) {
    out += std::to_string(++row) + "\tzzzControlFile\t " + line + "\r\n";
  }
  out += std::to_string(row + 1) + "\tzzzzPlog of entire grammar\t" + wholeGrammarPlog + "\r\n";
  std::vector<std::string> missing;
  for (size_t g = 0; g < grammar.size(); ++g) {
    if (!named[g]) missing.push_back(grammar[g].name);
  }
  return {out, "", missing};
}

class FuzzHost : public RunHost {
 public:
  bool ReadAndSetRanOnce() override { return false; }
  void ClearRanOnce() override {}
  void SetCaption(const std::string& text) override { caption = text; }
  MissingAnswer AskAboutMissing(const MissingConstraint& missing) override {
    questions.push_back(CoverageQuestion(missing));
    return MissingAnswer::Continue;
  }
  void EndProgram() override { std::abort(); }  // neither No nor a second run happens here
  void ReportFailure(const std::string& message, const std::string&) override { failure = message; }
  std::string caption;
  std::string failure;
  std::vector<std::string> questions;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const testing::TempFolder learner, program;

  // The input holds up to four files separated by "|||"; a file the input
  // does not reach is missing.
  const std::string input(reinterpret_cast<const char*>(data), size);
  Files files;
  files.learner = learner.Path();
  files.program = program.Path();
  const struct {
    const testing::TempFolder& folder;
    const char* name;
    std::optional<std::string>& bytes;
  } places[] = {{program, "notes.txt", files.notes},
                {learner, "grammar.txt", files.grammar},
                {learner, "programtrace.txt", files.trace},
                {learner, "parameters.params", files.parameters}};
  size_t start = 0;
  for (const auto& place : places) {
    if (start > input.size()) {
      std::filesystem::remove(place.folder / place.name);
      continue;
    }
    const size_t end = std::min(input.find("|||", start), input.size());
    place.bytes = input.substr(start, end - start);
    place.folder.Write(place.name, *place.bytes);
    start = end + 3;
  }
  program.Write("Interpretednotes.txt", "earlier");
  std::filesystem::remove(program / "LastLearnerFolder.txt");  // written by completed runs only

  RunSettings settings;
  settings.LearnerFolders = {learner.Path()};
  settings.AnnotationFileName = "notes.txt";
  settings.ProgramFolder = program.Path();
  FuzzHost host;
  const RunOutcome outcome = RunInterpretation(settings, host);
  const Outcome expected = NaiveRun(files);

  const std::string listing = std::string("Interpretednotes.txt LastFileOpened.txt") +
                              (expected.failure.empty() ? " LastLearnerFolder.txt" : "") +
                              (files.notes ? " notes.txt" : "");
  if (program.Listing() != listing) std::abort();  // no temporary file is ever left
  if (host.failure != expected.failure) std::abort();
  const std::string output = program.Read("Interpretednotes.txt");
  if (expected.failure.empty()) {
    if (output != expected.output) std::abort();
    if (host.caption != CompletionCaption("Interpretednotes.txt", program.Path())) std::abort();
    std::vector<std::string> questions;
    for (const std::string& name : expected.missing) {
      questions.push_back("Caution:  the constraint " + name +
                          " was present in the output file, but not in the annotation file "
                          "notes.txt.  Continue?");
    }
    if (host.questions != questions) std::abort();
    if (outcome.End != RunEnd::Completed || outcome.Missing != expected.missing) std::abort();
    FuzzHost lister;
    const std::optional<MissingConstraints> missing = FindMissingConstraints(settings, lister);
    if (!missing || missing->Names != expected.missing) std::abort();
  } else if (output != "earlier" || outcome.End != RunEnd::Failed) {
    std::abort();
  }
  return 0;
}
