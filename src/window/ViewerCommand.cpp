#include "ViewerCommand.h"

#include "DetachedStart.h"
#include "ShownText.h"
#include "SpreadsheetViewers.h"

namespace {

bool IsBlank(QChar c) { return c == ' ' || c == '\t'; }

// True when text, whole, is an executable file or a program found on PATH:
// the program that starting it would run.
bool NamesAProgram(const QString& text) { return FindProgram(TypedBytes(text)).has_value(); }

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
  if (viewerText == kDefaultViewer) return SpreadsheetCommands(outputPath);
  std::optional<QStringList> words = SplitWords(viewerText);
  if (!words || words->isEmpty()) return {};
  ViewerCommand command;
  command.Program = TypedBytes(words->takeFirst());
  for (const QString& word : *words) command.Arguments.push_back(TypedBytes(word));
  command.Arguments.push_back(outputPath);
  return {command};
}
