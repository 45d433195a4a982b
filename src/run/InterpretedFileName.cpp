/*
 * Derives output file names from an annotation file name by putting "Interpreted" or "Compared"
 * before it, with "Testing.txt" as the one exception, and maps a table name back to the annotation
 * names that could have written it. Workbook names reuse the table names with the extension
 * swapped.
 */
#include "run/InterpretedFileName.h"

#include <string_view>

#include "text/Extension.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

constexpr std::string_view kPrefix = "Interpreted";
constexpr std::string_view kComparedPrefix = "Compared";
// The one annotation file whose output is not named after it.
constexpr std::string_view kTestingName = "Testing.txt";

}  // namespace

std::string InterpretedFileName(const std::string& annotationFileName) {
  if (TextEquals(annotationFileName, kTestingName)) return "InterpretedGrammar.txt";
  return std::string(kPrefix) + annotationFileName;
}

std::vector<std::string> AnnotationFileNamesFor(const std::string& tableName) {
  std::vector<std::string> names;
  // "ComparedFoo.txt" yields "Foo.txt"; the check for "Interpreted" still follows.
  if (tableName.compare(0, kComparedPrefix.size(), kComparedPrefix) == 0) {
    names.push_back(tableName.substr(kComparedPrefix.size()));
  }
  if (tableName.compare(0, kPrefix.size(), kPrefix) != 0) return names;
  // A candidate is kept only if it maps forward to tableName again. "InterpretedGrammar.txt" keeps
  // both "Grammar.txt" and "Testing.txt", while "InterpretedTesting.txt" keeps neither, because
  // "Testing.txt" maps to "InterpretedGrammar.txt".
  for (std::string source : {tableName.substr(kPrefix.size()), std::string(kTestingName)}) {
    if (InterpretedFileName(source) == tableName) names.push_back(std::move(source));
  }
  return names;
}

std::string WorkbookFileName(const std::string& annotationFileName) {
  return WithoutExtension(InterpretedFileName(annotationFileName)) + ".xlsx";
}

std::string ComparedFileName(const std::string& annotationFileName) {
  return std::string(kComparedPrefix) + annotationFileName;
}

std::string ComparedWorkbookFileName(const std::string& annotationFileName) {
  return WithoutExtension(ComparedFileName(annotationFileName)) + ".xlsx";
}

}  // namespace tessary
