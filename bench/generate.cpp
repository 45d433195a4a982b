// Writes a large synthetic learner folder and annotation file, the same bytes for the same seed.
//
//   generate DIR N G T SEED
//
// DIR/learner/{grammar.txt,programtrace.txt,parameters.params} and DIR/annotation.txt,
// with N annotation lines, G grammar entries and T trace entries. Lines end in CR LF.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

const char* const kFeatures[] = {"syllabic", "son",  "cons",   "voice",  "nasal",    "high",
                                 "low",      "back", "round",  "cont",   "strident", "lateral",
                                 "ant",      "cor",  "labial", "dorsal", "spread",   "tense"};
// Bytes above 127, as an 8-bit code page or UTF-8 would give them.
const char* const kSegments[] = {"\xe7", "\xf0", "\xc3\xa6", "\xca\x83", "\xfe", "\xe5"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // An index into a table of size entries; the same draw as Uniform(0, size - 1).
  size_t Pick(size_t size) { return std::uniform_int_distribution<size_t>(0, size - 1)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // A constraint name such as '*[+syllabic][-son]' or '*#[+nasal,-voice]\xe7'.
  std::string Name() {
    std::string name = "*";
    if (Chance(0.15)) name += '#';
    for (int bundle = Uniform(1, 3); bundle > 0; --bundle) {
      name += '[';
      for (int feature = Uniform(1, 2); feature > 0; --feature) {
        if (name.back() != '[') name += ',';
        name += Chance(0.5) ? '+' : '-';
        name += kFeatures[Uniform(0, std::size(kFeatures) - 1)];
      }
      name += ']';
      if (Chance(0.1)) name += kSegments[Uniform(0, std::size(kSegments) - 1)];
    }
    if (Chance(0.1)) name += '#';
    return name;
  }

  std::vector<std::string> UniqueNames(size_t count, std::unordered_set<std::string>& used) {
    std::vector<std::string> names;
    while (names.size() < count) {
      std::string name = Name();
      // Short names repeat; a segment on the end makes them new.
      while (!used.insert(name).second) name += kSegments[Uniform(0, std::size(kSegments) - 1)];
      names.push_back(name);
    }
    return names;
  }

  std::string Words() {
    static const char* const kWords[] = {
        "bans",  "vowel", "hiatus", "onset", "coda",      "cluster",  "word",   "final",
        "nasal", "stop",  "before", "after", "\xe9t\xe9", "r\xe9gle", "strong", "weak"};
    std::string text;
    for (int n = Uniform(1, 6); n > 0; --n) {
      if (!text.empty()) text += ' ';
      text += kWords[Uniform(0, std::size(kWords) - 1)];
    }
    return text;
  }

  // A weight of at most six significant digits, so that any single-precision
  // rounding prints back as written.
  std::string Weight() {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", Uniform(0, 200000) / 10000.0);
    return text;
  }

 private:
  std::mt19937 random_;
};

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: generate DIR N G T SEED\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const size_t n = std::strtoul(argv[2], nullptr, 10);
  const size_t g = std::strtoul(argv[3], nullptr, 10);
  const size_t t = std::strtoul(argv[4], nullptr, 10);
  Generator gen(static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)));
  std::filesystem::create_directories(dir / "learner");

  std::unordered_set<std::string> used;
  const std::vector<std::string> grammarNames = gen.UniqueNames(g, used);
  const std::vector<std::string> traceOnly = gen.UniqueNames(t / 20 + 1, used);
  const std::vector<std::string> unselected = gen.UniqueNames(n / 10 + 1, used);

  std::string grammar = "Index\tConstraint\tWeight\tViolations\r\n";
  for (size_t i = 0; i < g; ++i) {
    grammar += std::to_string(i + 1) + "\t" + grammarNames[i] + "\t" + gen.Weight() + "\t" +
               std::to_string(gen.Uniform(0, 5000)) + "\r\n";
  }
  Write(dir / "learner/grammar.txt", grammar);

  std::string trace = "Trace of a synthetic run\r\n";
  for (size_t i = 0; i < t; ++i) {
    // Mostly selected constraints, some traced only, and some names traced twice.
    const std::string& name = gen.Chance(0.05)   ? traceOnly[gen.Pick(traceOnly.size())]
                              : gen.Chance(0.05) ? grammarNames[gen.Pick(g)]
                                                 : grammarNames[i % g];
    trace += "- " + name + "\t-" + gen.Weight() + "\t" + gen.Weight() + "\t." +
             std::to_string(gen.Uniform(1, 9999)) + "\t" + (gen.Chance(0.3) ? "***" : "ns") +
             "\r\n";
    if (i % 1000 == 0) trace += "iteration " + std::to_string(i) + "\r\n";
  }
  trace += "all constraints\t-123456.78\r\n";
  Write(dir / "learner/programtrace.txt", trace);

  std::string parameters;
  for (int i = 0; i < 20; ++i)
    parameters += "Parameter" + std::to_string(i) + "=" + gen.Weight() + "\r\n";
  Write(dir / "learner/parameters.params", parameters);

  std::string annotation = "Constraint\tWhat it bans\tExample\tSource\r\n";
  for (size_t i = 0; i < n; ++i) {
    const double kind = gen.Uniform(0, 999) / 1000.0;
    std::string line = kind < 0.5    ? grammarNames[gen.Pick(g)]
                       : kind < 0.52 ? traceOnly[gen.Pick(traceOnly.size())]
                                     : unselected[gen.Pick(unselected.size())];
    if (gen.Chance(0.05)) line = " " + line + " ";
    for (int column = gen.Uniform(0, 5); column > 0; --column) line += "\t" + gen.Words();
    annotation += line + "\r\n";
  }
  Write(dir / "annotation.txt", annotation);
  return 0;
}
