// What the viewer box asks for: the programs to try, in order, to open an output file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// One program to start, with its arguments, as the bytes it is given.
struct ViewerCommand {
  std::string Program;
  std::vector<std::string> Arguments;
};

// The viewer box's text at start: where Excel usually lives on Windows.
inline constexpr char kDefaultViewer[] = "C:\\Program Files\\Microsoft Office\\OFFICE11\\excel.exe";

// Splits text into words as a POSIX shell splits a command line: spaces and
// TABs separate words; single quotes, double quotes and backslashes quote as they
// do there. Nothing is expanded and no character is an operator. Nothing when
// a quote is left open.
std::optional<QStringList> SplitWords(const QString& text);

// The commands to try, first to last, until one starts, to open outputPath (bytes,
// passed on unchanged) as viewerText says; the text is taken in the locale's encoding:
// - text that names an executable file as a whole, or a program on PATH:
//   that program, with outputPath as its one argument;
// - the untouched default, which names no program off Windows: the
//   spreadsheet programs this system may have (SpreadsheetCommands);
// - any other text: its words, the first the program, outputPath appended.
// Empty when the text holds no word or leaves a quote open.
std::vector<ViewerCommand> ViewerCommands(const QString& viewerText, const std::string& outputPath);
