// The workbook as a real reader sees it: openpyxl, run on the file, tells
// the sheet's name, panes, filter and every cell with its type; Python's
// zipfile, how each part was deflated.
#pragma once

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "workbook/ReaderProcess.h"

namespace tessary::testing {

struct Cell {
  char type = 0;  // 'n' number, 's' text
  bool bold = false;
  std::string text;  // for text: the text; for numbers: repr of the value
  double number = 0;
  // For numbers: the text the sheet holds, and Python's shortest spelling
  // of its value in the sheet's way ("-812.44", "1E-05", "100").
  std::string stored, shortest;
};

// A chart's series, by the cells it names: its name, categories and values.
struct ChartSeries {
  std::string chart, name, categories, values;
};

struct ReadWorkbook {
  int sheets = 0;
  std::vector<std::string> charts;  // each chart's part and kind, "xl/charts/chart1.xml barChart"
  std::vector<ChartSeries> series;
  std::string sheet, freeze, filter;
  std::string margins;  // left, right, top, bottom, header and footer, as Python prints them
  std::map<std::pair<int, int>, Cell> cells;   // by 1-based row and column
  std::map<std::string, double> widths;        // by column letters
  std::map<std::string, std::string> deflate;  // by part: "normal", "fast", "superfast" ...

  const Cell* At(int row, int column) const {
    auto found = cells.find({row, column});
    return found == cells.end() ? nullptr : &found->second;
  }
};

inline std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

// The sheet numbered sheet (from 0) of the workbook at path, and its charts.
inline ReadWorkbook ReadBack(const std::string& path, int sheet = 0) {
  ReadWorkbook book;
  std::istringstream lines(DumpWorkbook(path, sheet));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    if (what == "sheets") {
      words >> book.sheets;
    } else if (what == "sheet") {
      std::string hex;
      words >> hex;
      book.sheet = FromHex(hex);
    } else if (what == "freeze") {
      words >> book.freeze;
    } else if (what == "filter") {
      words >> book.filter;
    } else if (what == "margins") {
      std::getline(words >> std::ws, book.margins);
    } else if (what == "width") {
      std::string letters;
      double width = 0;
      words >> letters >> width;
      book.widths[letters] = width;
    } else if (what == "chart") {
      std::string part, kind;
      words >> part >> kind;
      book.charts.push_back(part + " " + kind);
    } else if (what == "series") {
      ChartSeries series;
      words >> series.chart >> series.name >> series.categories >> series.values;
      book.series.push_back(series);
    } else if (what == "deflate") {
      std::string part;
      words >> part;
      words >> book.deflate[part];
    } else if (what == "cell") {
      int row = 0, column = 0, bold = 0;
      std::string value;
      Cell cell;
      words >> row >> column >> cell.type >> bold >> value;
      cell.bold = bold != 0;
      if (cell.type == 'n') {
        words >> cell.stored >> cell.shortest;
        cell.text = value;
        cell.number = std::strtod(value.c_str(), nullptr);
      } else {
        cell.text = FromHex(value);
      }
      book.cells[{row, column}] = cell;
    }
  }
  return book;
}

}  // namespace tessary::testing
