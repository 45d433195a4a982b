#include "workbook/ComparedWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>

#include "output/ComparedFile.h"
#include "output/NumberText.h"
#include "workbook/CellText.h"
#include "workbook/ClassicLocale.h"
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
      runSheets_(RunSheetNames(NamesOf(runs), kComparedSheetName)) {}

void ComparedWorkbook::AddRow(RowKind kind, std::string_view line) {
  InterpretedWorkbook::AddRow(kind, line);
  if (kind == RowKind::Closing && onComparedSheet_) {
    // Rows go out with their numbers printed as the next one starts.
    const ClassicLocale numbers(path_);
    AddChart();
  }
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
  // Every constraint any run selected, once: the runs' names sorted by
  // name, so that each constraint's weights stand together without a table
  // per constraint, which for hundreds of thousands would cost more than
  // the names themselves.
  struct Selected {
    uint32_t run;
    uint32_t place;  // in the run's Selected
  };
  const auto nameOf = [this](const Selected& s) { return runs_[s.run].Selected[s.place]; };
  const auto before = [](const Selected& a, const Selected& b) {
    return a.run != b.run ? a.run < b.run : a.place < b.place;
  };
  std::vector<Selected> all;
  for (size_t r = 0; r < runs_.size(); ++r) {
    if (runs_[r].Selected.size() > UINT32_MAX) throw std::bad_alloc();
    for (size_t i = 0; i < runs_[r].Selected.size(); ++i) {
      all.push_back({static_cast<uint32_t>(r), static_cast<uint32_t>(i)});
    }
  }
  if (all.empty()) return;
  std::sort(all.begin(), all.end(), [&](const Selected& a, const Selected& b) {
    const std::string_view x = nameOf(a);
    const std::string_view y = nameOf(b);
    return x != y ? x < y : before(a, b);
  });
  std::vector<size_t> firsts;  // each constraint's first entry
  for (size_t i = 0; i < all.size(); ++i) {
    if (i == 0 || nameOf(all[i]) != nameOf(all[i - 1])) firsts.push_back(i);
  }
  // The first run's constraints by its weight, largest first; then those it
  // did not select, as the runs give them. Equal weights keep that order too.
  const auto weightOf = [this](const Selected& s) { return runs_[s.run].SelectedWeights[s.place]; };
  std::sort(firsts.begin(), firsts.end(), [&](size_t a, size_t b) {
    const bool aFirst = all[a].run == 0;
    const bool bFirst = all[b].run == 0;
    if (aFirst != bFirst) return aFirst;
    if (aFirst && weightOf(all[a]) != weightOf(all[b])) return weightOf(all[a]) > weightOf(all[b]);
    return before(all[a], all[b]);
  });

  // Below the table after an empty row, where the library, which writes
  // each row out as the next starts, can still write: the constraint in the
  // table's constraint column, each run's weight in a column of its own, as
  // the sheet above reads the run's weights.
  const uint32_t nameColumn = 1;
  const uint32_t heading = row_ + 1;
  if (heading >= LXW_ROW_MAX - 1) return;
  const uint32_t first = heading + 1;
  const uint32_t count =
      static_cast<uint32_t>(std::min<size_t>(firsts.size(), LXW_ROW_MAX - first));
  const uint32_t last = first + count - 1;
  WriteText(heading, nameColumn, "Constraint", true);
  for (size_t r = 0; r < runs_.size(); ++r) {
    WriteText(heading, nameColumn + 1 + static_cast<uint32_t>(r),
              ComparedWeightTitle(runs_[r].Name), true);
  }
  for (uint32_t row = 0; row < count; ++row) {
    const size_t at = firsts[row];
    const std::string_view name = nameOf(all[at]);
    WriteText(first + row, nameColumn, name, false);
    for (size_t i = at; i < all.size() && nameOf(all[i]) == name; ++i) {
      const std::optional<double> weight =
          PrintedNumber(NumberText(weightOf(all[i]), decimalSeparator_), decimalSeparator_);
      if (!weight) continue;
      errno = 0;
      const lxw_error result = xlsx_.worksheet_write_number(
          sheet_, first + row, static_cast<lxw_col_t>(nameColumn + 1 + all[i].run), *weight,
          nullptr);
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
