#include "run/FailureAdvice.h"

#include "io/System.h"

namespace tessary {
namespace {

constexpr const char* kLearnerFiles = "grammar.txt, programtrace.txt and parameters.params";

std::string LearnerFolderAdvice(const FileError& failure, const std::string& folder,
                                const std::string& file) {
  if (folder.empty()) {
    return "The learner folder is not given: choose the folder that holds grammar.txt.";
  }
  FileInfo info;
  if (CurrentSystem().StatusOfPath(folder, true, &info) != 0) {
    return folder + " does not exist: choose the folder that holds grammar.txt.";
  }
  if (info.kind != FileKind::Folder) {
    return folder + " is a file: choose the folder that holds grammar.txt.";
  }
  if (failure.Kind() == ErrorKind::FileNotFound) {
    return folder + " has no " + file + ": choose the folder where the learner ran, which holds " +
           kLearnerFiles + ".";
  }
  return "";
}

// The learner file of paths that failure concerns: "grammar.txt",
// "programtrace.txt" or "parameters.params"; nullptr for none.
const char* LearnerFileOf(const FileError& failure, const RunPaths& paths) {
  const std::pair<const std::string*, const char*> learnerFiles[] = {
      {&paths.Grammar, "grammar.txt"},
      {&paths.Trace, "programtrace.txt"},
      {&paths.Parameters, "parameters.params"}};
  for (const auto& [learnerPath, file] : learnerFiles) {
    if (failure.Path() == *learnerPath) return file;
  }
  return nullptr;
}

}  // namespace

std::string FailureAdvice(const FileError& failure, const RunSettings& settings,
                          const RunPaths& paths) {
  if (failure.Kind() == ErrorKind::OpenInLibreOffice) {
    return "Close it in LibreOffice, then press Go again: LibreOffice would go on showing the "
           "earlier file, and saving it there would put that back.";
  }
  const std::string& path = failure.Path();
  // A name holding a NUL byte names no file, wherever it is: the message
  // says so, and no advice on the folder or the file would fit.
  if (path.find('\0') != std::string::npos) return "";
  // Each compared run is advised as it would be alone.
  for (const std::string& folder : settings.LearnerFolders) {
    if (const char* file = LearnerFileOf(failure, PathsFor(settings, folder))) {
      return LearnerFolderAdvice(failure, folder, file);
    }
  }
  const std::string& name = settings.AnnotationFileName;
  const bool notFound =
      failure.Kind() == ErrorKind::FileNotFound || failure.Kind() == ErrorKind::PathNotFound;
  // A name with a folder in it fails first where the outputs, named after
  // it, are to be made.
  const bool named =
      path == paths.Annotation ||
      ((path == paths.Output || path == paths.Workbook) && name.find('/') != std::string::npos);
  if (!named) return "";
  if (name.empty()) {
    return "The annotation file is not named: give the name of a file in the program folder, " +
           settings.ProgramFolder + ".";
  }
  if (!notFound) return "";
  return "The annotation file must be in the program folder, " + settings.ProgramFolder +
         (name.find('/') != std::string::npos ? ": copy it there, and give its name alone."
                                              : ": copy it there, or correct its name.");
}

}  // namespace tessary
