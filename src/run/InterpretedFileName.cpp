#include "run/InterpretedFileName.h"

#include <string_view>

#include "text/Extension.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

constexpr std::string_view kPrefix = "Interpreted";
// The one annotation file whose output is not named after it.
constexpr std::string_view kTestingName = "Testing.txt";

}  // namespace

std::string InterpretedFileName(const std::string& annotationFileName) {
  if (TextEquals(annotationFileName, kTestingName)) return "InterpretedGrammar.txt";
  return std::string(kPrefix) + annotationFileName;
}

std::vector<std::string> AnnotationFileNamesFor(const std::string& interpretedFileName) {
  std::vector<std::string> names;
  if (interpretedFileName.compare(0, kPrefix.size(), kPrefix) != 0) return names;
  for (std::string source :
       {interpretedFileName.substr(kPrefix.size()), std::string(kTestingName)}) {
    if (InterpretedFileName(source) == interpretedFileName) names.push_back(std::move(source));
  }
  return names;
}

std::string WorkbookFileName(const std::string& annotationFileName) {
  return WithoutExtension(InterpretedFileName(annotationFileName)) + ".xlsx";
}

}  // namespace tessary
