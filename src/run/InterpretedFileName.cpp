#include "run/InterpretedFileName.h"

#include "text/Extension.h"
#include "text/TextRules.h"

namespace tessary {

std::string InterpretedFileName(const std::string& annotationFileName) {
  if (TextEquals(annotationFileName, "Testing.txt")) return "InterpretedGrammar.txt";
  return "Interpreted" + annotationFileName;
}

std::string WorkbookFileName(const std::string& annotationFileName) {
  return WithoutExtension(InterpretedFileName(annotationFileName)) + ".xlsx";
}

std::string ComparedFileName(const std::string& annotationFileName) {
  return "Compared" + annotationFileName;
}

std::string ComparedWorkbookFileName(const std::string& annotationFileName) {
  return WithoutExtension(ComparedFileName(annotationFileName)) + ".xlsx";
}

}  // namespace tessary
