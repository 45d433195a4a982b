#include "workbook/ComparedWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <unordered_map>

#include "output/ComparedFile.h"
#include "workbook/CellText.h"
#include "workbook/PlainNumber.h"
#include "workbook/SheetName.h"
#include "workbook/XlsxLibrary.h"

namespace tessary {
namespace {

// The learner's columns of the comparison: a weight and violations per run.
LearnerColumns ComparedColumns(size_t runs) {
  return LearnerColumns{static_cast<uint32_t>(2 * runs), 2};
}

std::vector<std::string> NamesOf(const std::vector<ComparedRun>& runs) {
  std::vector<std::string> names;
  for (const ComparedRun& run : runs) names.push_back(run.Name);
  return names;
}

}  // namespace

ComparedWorkbook::ComparedWorkbook(std::string path, const std::vector<ComparedRun>& runs,
                                   std::string decimalSeparator,
                                   std::function<void(const std::string&)> notice)
    : InterpretedWorkbook(std::move(path), kComparedSheetName, std::move(decimalSeparator),
                          std::move(notice), ComparedColumns(runs.size())),
      runs_(runs),
      runSheets_(RunSheetNames(NamesOf(runs), kComparedSheetName)) {
  // Every selected constraint once, in the order the runs first name them.
  std::unordered_map<std::string_view, size_t> number;
  for (const ComparedRun& run : runs) {
    for (const SelectedWeight& selected : run.Selected) {
      if (number.emplace(selected.Name, constraints_.size()).second) {
        constraints_.push_back(selected.Name);
      }
    }
  }
  std::vector<std::vector<std::optional<double>>> weights(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    weights[r].resize(constraints_.size());
    for (const SelectedWeight& selected : runs[r].Selected) {
      weights[r][number.at(selected.Name)] = PrintedNumber(selected.Weight, decimalSeparator_);
    }
  }
  // The first run's constraints by its weight, largest first; then those it
  // did not select, as they came. A stable sort keeps ties as they came.
  std::vector<size_t> order(constraints_.size());
  std::iota(order.begin(), order.end(), 0);
  if (!weights.empty()) {
    const std::vector<std::optional<double>>& first = weights.front();
    std::stable_sort(order.begin(), order.end(), [&first](size_t a, size_t b) {
      if (!first[a] || !first[b]) return first[a].has_value() && !first[b].has_value();
      return *first[a] > *first[b];
    });
  }
  std::vector<std::string> sorted;
  for (const size_t i : order) sorted.push_back(std::move(constraints_[i]));
  constraints_ = std::move(sorted);
  weights_.resize(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    for (const size_t i : order) weights_[r].push_back(weights[r][i]);
  }
}

void ComparedWorkbook::AddRow(RowKind kind, std::string_view line) {
  InterpretedWorkbook::AddRow(kind, line);
  if (kind == RowKind::Closing && onComparedSheet_ && !constraints_.empty()) AddChart();
}

void ComparedWorkbook::StartRunSheet(size_t run) {
  onComparedSheet_ = false;
  NextSheet(runSheets_.at(run));
}

void ComparedWorkbook::WriteText(uint32_t row, uint32_t column, std::string_view text, bool bold) {
  const CellText cell = ToCellText(text);
  errno = 0;
  const lxw_error result = xlsx_.worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(column),
                                                        cell.Text.c_str(), bold ? bold_ : nullptr);
  if (result != LXW_NO_ERROR) Fail(result);
  if (widths_.size() <= column) widths_.resize(column + 1, 0);
  widths_[column] = std::max(widths_[column], cell.Text.size());
}

void ComparedWorkbook::AddChart() {
  // Below the table after an empty row, where the library, which writes
  // each row out as the next starts, can still write: the constraint in the
  // table's constraint column, each run's weight in a column of its own.
  const uint32_t nameColumn = 1;
  const uint32_t heading = row_ + 1;
  if (heading >= LXW_ROW_MAX) return;
  const uint32_t first = heading + 1;
  const uint32_t count =
      static_cast<uint32_t>(std::min<size_t>(constraints_.size(), LXW_ROW_MAX - first));
  if (count == 0) return;
  const uint32_t last = first + count - 1;
  WriteText(heading, nameColumn, "Constraint", true);
  for (size_t r = 0; r < runs_.size(); ++r) {
    WriteText(heading, nameColumn + 1 + static_cast<uint32_t>(r),
              ComparedWeightTitle(runs_[r].Name), true);
  }
  for (uint32_t i = 0; i < count; ++i) {
    WriteText(first + i, nameColumn, constraints_[i], false);
    for (size_t r = 0; r < runs_.size(); ++r) {
      const std::optional<double>& weight = weights_[r][i];
      if (!weight) continue;
      errno = 0;
      const lxw_error result = xlsx_.worksheet_write_number(
          sheet_, first + i, static_cast<lxw_col_t>(nameColumn + 1 + r), *weight, nullptr);
      if (result != LXW_NO_ERROR) Fail(result);
    }
  }
  row_ = last + 1;

  lxw_chart* chart = xlsx_.workbook_add_chart(workbook_.get(), LXW_CHART_COLUMN);
  if (chart == nullptr) Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
  const std::string title = "Wght. by constraint, sorted by " + ComparedWeightTitle(runs_[0].Name);
  xlsx_.chart_title_set_name(chart, ToCellText(title).Text.c_str());
  for (size_t r = 0; r < runs_.size(); ++r) {
    lxw_chart_series* series = xlsx_.chart_add_series(chart, nullptr, nullptr);
    if (series == nullptr) Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    const auto column = static_cast<lxw_col_t>(nameColumn + 1 + r);
    xlsx_.chart_series_set_categories(series, kComparedSheetName, first, nameColumn, last,
                                      nameColumn);
    // The library finds a range's kind by reading its cells, which a sheet
    // written row by row no longer holds, and would take the names for
    // numbers: they are text, read by the spreadsheet from the cells.
    series->categories->has_string_cache = LXW_TRUE;
    xlsx_.chart_series_set_values(series, kComparedSheetName, first, column, last, column);
    xlsx_.chart_series_set_name_range(series, kComparedSheetName, heading, column);
  }
  xlsx_.chart_axis_set_name(chart->x_axis, "Constraint");
  xlsx_.chart_axis_set_name(chart->y_axis, "Wght.");
  // Right of the table, large enough to tell the runs' columns apart.
  lxw_chart_options options{};
  options.x_scale = 2.0;
  options.y_scale = 1.5;
  errno = 0;
  const lxw_error result = xlsx_.worksheet_insert_chart_opt(
      sheet_, 1, static_cast<lxw_col_t>(std::min<uint32_t>(headingColumns_ + 1, LXW_COL_MAX - 1)),
      chart, &options);
  if (result != LXW_NO_ERROR) Fail(result);
}

}  // namespace tessary
