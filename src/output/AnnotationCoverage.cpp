#include "output/AnnotationCoverage.h"

#include <string_view>
#include <unordered_map>

#include "text/FileError.h"
#include "text/TextRules.h"

namespace tessary {

AnnotationEnding MarkAnnotatedEntries(const std::string& path, GrammarTable& grammar) {
  return BlamingMemoryOn(path, [&] {
    // Only the first entry of a name can be marked, so later ones stay out of the map.
    std::unordered_map<std::string_view, size_t> firstOfName;
    for (size_t i = grammar.size(); i-- > 0;) firstOfName[grammar[i].Name] = i;

    LineReader annotation(path);
    annotation.ReadLine();  // the heading; a file of zero bytes fails here
    while (!annotation.AtEnd()) {
      const auto found = firstOfName.find(Trim(FirstField(Trim(annotation.ReadLine()))));
      if (found != firstOfName.end()) grammar[found->second].Annotated = true;
    }
    return AnnotationEnding{annotation.Ends(), annotation.LastTerminator() == Terminator::None};
  });
}

}  // namespace tessary
