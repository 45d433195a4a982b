// The comparison's workbook: first the sheet "Compared", the comparison table
// with the interpreted workbook's cell types and a chart of the runs'
// weights; then one sheet for each run, the sheet that run's own workbook
// holds.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/ComparedRun.h"
#include "workbook/InterpretedWorkbook.h"

namespace tessary {

// The name of the comparison's first sheet.
inline constexpr const char* kComparedSheetName = "Compared";

class ComparedWorkbook : public InterpretedWorkbook {
 public:
  // Prepares to replace path with the workbook of the comparison of runs,
  // whose Selected weights the chart shows. runs must outlive the workbook.
  // Throws FileError against path.
  ComparedWorkbook(std::string path, const std::vector<ComparedRun>& runs,
                   std::string decimalSeparator, std::function<void(const std::string&)> notice);

  // A line of the comparison table, for the first sheet. After the closing
  // row, writes the chart's data below it and the chart.
  void AddRow(RowKind kind, std::string_view line) override;

  // Makes a new sheet, named after run number run, the current one: the lines
  // of that run's own interpreted file fill it from now on.
  void StartRunSheet(size_t run);

  // The names of the run sheets, in the order of the runs.
  const std::vector<std::string>& RunSheets() const { return runSheets_; }

 private:
  // The chart's data below the table, one row for each constraint that any
  // run selected, sorted by the first run's weight, and the chart itself.
  void AddChart();
  void WriteText(uint32_t row, uint32_t column, std::string_view text, bool bold);

  const std::vector<ComparedRun>& runs_;
  std::vector<std::string> runSheets_;
  bool onComparedSheet_ = true;  // until the first run's sheet starts
};

}  // namespace tessary
