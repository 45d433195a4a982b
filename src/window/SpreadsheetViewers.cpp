#include "SpreadsheetViewers.h"

#include <algorithm>
#include <utility>

namespace {

// LibreOffice's text import, set up for the interpreted file. The tokens, in
// order: TAB is the only field separator (a comma, semicolon or space in an
// annotation never starts a cell); no text delimiter (quotes are ordinary
// characters, as they are to Tessary); UTF-8; start at line 1; every column
// in the standard format; the user interface's language, whose decimal
// separator the weights were written with; quoted fields as text: off;
// detect special numbers: off (so '3/4' stays text, not a date); two tokens
// only export reads; trim spaces: off; one more export token; evaluate
// formulas: off (a cell that begins with '=' stays text).
constexpr char kCalcTextImport[] =
    "--infilter=Text - txt - csv (StarCalc):9,,76,1,,0,false,false,,,false,,false";

// The programs SpreadsheetCommands tries, best first, with the options
// each takes before the file.
struct Spreadsheet {
  const char* program;
  std::vector<std::string> options;
  bool importsText;  // takes LibreOffice's text import for a text file
};
const std::vector<Spreadsheet>& Spreadsheets() {
  static const std::vector<Spreadsheet> spreadsheets = {
      {"localc", {}, true},    {"libreoffice", {"--calc"}, true}, {"soffice", {"--calc"}, true},
      {"gnumeric", {}, false}, {"xdg-open", {}, false},
  };
  return spreadsheets;
}

}  // namespace

std::vector<ViewerCommand> SpreadsheetCommands(const std::string& path) {
  // A workbook carries its own types; the text import would read it as text.
  const bool workbook = path.size() >= 5 && path.compare(path.size() - 5, 5, ".xlsx") == 0;
  std::vector<ViewerCommand> commands;
  for (const Spreadsheet& spreadsheet : Spreadsheets()) {
    ViewerCommand command{spreadsheet.program, spreadsheet.options};
    if (spreadsheet.importsText && !workbook) command.Arguments.push_back(kCalcTextImport);
    command.Arguments.push_back(path);
    commands.push_back(std::move(command));
  }
  return commands;
}

bool OpensWorkbook(const QString& viewerText) {
  if (viewerText == kDefaultViewer) return true;
  const QString name = viewerText.section('/', -1);
  const bool isPath = viewerText.contains('/');
  if (isPath && !viewerText.startsWith('/')) return false;
  return std::any_of(Spreadsheets().begin(), Spreadsheets().end(),
                     [&](const Spreadsheet& spreadsheet) { return name == spreadsheet.program; });
}
