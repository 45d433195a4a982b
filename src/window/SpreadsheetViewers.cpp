#include "SpreadsheetViewers.h"

#include <QStringList>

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

// The programs SpreadsheetCommands tries, best first.
const QStringList kSpreadsheets = {"localc", "libreoffice", "soffice", "gnumeric", "xdg-open"};

}  // namespace

std::vector<ViewerCommand> SpreadsheetCommands(const std::string& path) {
  // A workbook carries its own types; the text import would read it as text.
  const bool workbook = path.size() >= 5 && path.compare(path.size() - 5, 5, ".xlsx") == 0;
  const std::vector<std::string> text =
      workbook ? std::vector<std::string>() : std::vector<std::string>{kCalcTextImport};
  const auto with = [&](std::vector<std::string> before) {
    before.insert(before.end(), text.begin(), text.end());
    before.push_back(path);
    return before;
  };
  return {
      {"localc", with({})},          {"libreoffice", with({"--calc"})},
      {"soffice", with({"--calc"})}, {"gnumeric", {path}},
      {"xdg-open", {path}},
  };
}

bool OpensWorkbook(const QString& viewerText) {
  if (viewerText == kDefaultViewer) return true;
  const QString name = viewerText.section('/', -1);
  const bool isPath = viewerText.contains('/');
  return kSpreadsheets.contains(name) && (!isPath || viewerText.startsWith('/'));
}
