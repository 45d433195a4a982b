// The spreadsheet programs that the default viewer tries, and whether a
// viewer is one of them: those open the workbook rather than the text file.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "ViewerCommand.h"

// The commands that open path in the spreadsheet programs this system may
// have, best first. A workbook (a path ending in ".xlsx") opens as it is; a
// text file goes to LibreOffice with its text import set up for the
// interpreted file.
std::vector<ViewerCommand> SpreadsheetCommands(const std::string& path);

// Whether a run opens the workbook for viewerText: the untouched default,
// or, whole, the name of a program that SpreadsheetCommands tries or a path
// ending in one. Any other viewer opens the interpreted file.
bool OpensWorkbook(const QString& viewerText);
