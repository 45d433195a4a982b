#include "ViewerCommand.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "ShownText.h"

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

bool IsBlank(QChar c) { return c == ' ' || c == '\t'; }

// True when text, whole, is an executable file or a program found on PATH.
bool NamesAProgram(const QString& text) {
  if (!text.contains('/')) return !QStandardPaths::findExecutable(text).isEmpty();
  const QFileInfo file(text);
  return file.isFile() && file.isExecutable();
}

}  // namespace

std::optional<QStringList> SplitWords(const QString& text) {
  QStringList words;
  QString word;
  bool inWord = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (IsBlank(c)) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      // A backslash at the very end has nothing to quote and stays, as in sh.
      word += i + 1 < text.size() ? text[++i] : c;
    } else if (c == '\'') {
      const qsizetype end = text.indexOf('\'', i + 1);
      if (end < 0) return std::nullopt;
      word += text.mid(i + 1, end - i - 1);
      i = end;
    } else if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // Inside double quotes a backslash quotes only these four; before
        // any other character it is itself.
        if (text[i] == '\\' && i + 1 < text.size() && QString("$`\"\\").contains(text[i + 1])) ++i;
        word += text[i];
      }
      if (i >= text.size()) return std::nullopt;
    } else {
      word += c;
    }
  }
  if (inWord) words << word;
  return words;
}

std::vector<ViewerCommand> ViewerCommands(const QString& viewerText,
                                          const std::string& outputPath) {
  // The default is tried as a path first: on Windows it is one.
  if (NamesAProgram(viewerText)) return {{TypedBytes(viewerText), {outputPath}}};
  if (viewerText == kDefaultViewer) {
    return {
        {"localc", {kCalcTextImport, outputPath}},
        {"libreoffice", {"--calc", kCalcTextImport, outputPath}},
        {"soffice", {"--calc", kCalcTextImport, outputPath}},
        {"gnumeric", {outputPath}},
        {"xdg-open", {outputPath}},
    };
  }
  std::optional<QStringList> words = SplitWords(viewerText);
  if (!words || words->isEmpty()) return {};
  ViewerCommand command;
  command.Program = TypedBytes(words->takeFirst());
  for (const QString& word : *words) command.Arguments.push_back(TypedBytes(word));
  command.Arguments.push_back(outputPath);
  return {command};
}
