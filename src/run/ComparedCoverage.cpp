#include "run/ComparedCoverage.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace tessary {

CoverageResult ComparedCoverageCheck(const std::vector<ComparedRun>& runs,
                                     const std::string& annotationFileName, RunHost& host,
                                     NameList& asked) {
  // Each run's names, by run and place, which is the order the runs give
  // them in; sorted by name, so that each name's runs stand together
  // without a table per name, which for hundreds of thousands of names would
  // cost more than the names.
  struct Missing {
    uint32_t run;
    uint32_t place;
  };
  const auto nameOf = [&runs](const Missing& m) { return runs[m.run].Missing[m.place]; };
  const auto before = [](const Missing& a, const Missing& b) {
    return a.run != b.run ? a.run < b.run : a.place < b.place;
  };
  std::vector<Missing> all;
  size_t count = 0;
  for (const ComparedRun& run : runs) {
    if (run.Missing.size() > UINT32_MAX) throw std::bad_alloc();
    count += run.Missing.size();
  }
  all.reserve(count);
  for (size_t r = 0; r < runs.size(); ++r) {
    for (size_t i = 0; i < runs[r].Missing.size(); ++i) {
      all.push_back({static_cast<uint32_t>(r), static_cast<uint32_t>(i)});
    }
  }
  std::sort(all.begin(), all.end(), [&](const Missing& a, const Missing& b) {
    const std::string_view x = nameOf(a);
    const std::string_view y = nameOf(b);
    return x != y ? x < y : before(a, b);
  });
  // Each name's first entry, asked about in the order the runs first give it.
  std::vector<size_t> firsts;
  for (size_t i = 0; i < all.size(); ++i) {
    if (i == 0 || nameOf(all[i]) != nameOf(all[i - 1])) firsts.push_back(i);
  }
  std::sort(firsts.begin(), firsts.end(),
            [&](size_t a, size_t b) { return before(all[a], all[b]); });
  // Room for every name asked about, so that the list does not grow by doubling.
  size_t bytes = 0;
  for (const size_t first : firsts) bytes += nameOf(all[first]).size();
  asked.Reserve(firsts.size(), bytes);
  std::vector<std::string> selectedBy;
  for (const size_t first : firsts) {
    const std::string_view name = nameOf(all[first]);
    selectedBy.clear();
    // A run gives a name twice where its grammar holds it twice; it is named once.
    for (size_t i = first; i < all.size() && nameOf(all[i]) == name; ++i) {
      if (i == first || all[i].run != all[i - 1].run) selectedBy.push_back(runs[all[i].run].Name);
    }
    asked.Add(name);
    const auto result =
        ResultOfAnswer(host.AskAboutMissing({name, annotationFileName, &selectedBy}), host);
    if (result) return *result;
  }
  return CoverageResult::Completed;
}

}  // namespace tessary
