#include "workbook/InterpretedWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>

#include "io/FileError.h"
#include "io/Paths.h"
#include "io/System.h"
#include "workbook/CellText.h"
#include "workbook/ClassicLocale.h"
#include "workbook/FastDeflate.h"
#include "workbook/PlainNumber.h"
#include "workbook/SilencedStandardError.h"
#include "workbook/WholeZip.h"
#include "workbook/XlsxLibrary.h"

namespace tessary {
namespace {

// Columns as wide as their longest text and a little margin, within these.
constexpr size_t kMinimumWidth = 4;
constexpr size_t kMaximumWidth = 60;
constexpr size_t kWidthMargin = 2;

// The parts that every workbook of one sheet holds.
const std::vector<std::string> kParts = {"[Content_Types].xml",
                                         "_rels/.rels",
                                         "docProps/app.xml",
                                         "docProps/core.xml",
                                         "xl/workbook.xml",
                                         "xl/styles.xml",
                                         "xl/_rels/workbook.xml.rels",
                                         "xl/worksheets/sheet1.xml"};

// The A1 name of a cell, for messages.
std::string CellName(uint32_t row, uint32_t column) {
  std::string letters;
  for (uint32_t c = column + 1; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters + std::to_string(row + 1);
}

// The characters of UTF-8 text, near enough for a column's width.
size_t Width(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

InterpretedWorkbook::InterpretedWorkbook(std::string path, const std::string& sheetName,
                                         std::string decimalSeparator,
                                         std::function<void(const std::string&)> notice,
                                         LearnerColumns columns)
    : path_(std::move(path)),
      decimalSeparator_(std::move(decimalSeparator)),
      notice_(std::move(notice)),
      xlsx_(TheXlsxLibrary(path_)),
      file_(path_),
      // The library writes only to a file that it opens by name. Named
      // through /proc, that file is the staged one itself: nothing else is
      // created, and the data stay unnamed until Commit().
      through_(file_.NameForWriting()),
      // Its temporary files go beside the workbook: its own disk has room
      // for them if it has room for the workbook, whatever /tmp has.
      partFolder_(SplitPath(path_).folder),
      parts_(partFolder_, path_, xlsx_.handle) {
  // Constant memory: each row goes to a temporary file as soon as the next
  // one starts, so memory stays flat however long the table.
  UseFastDeflate(xlsx_.handle);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = partFolder_.data();  // where its files are its own (PartFiles.cpp)
  const ClassicLocale numbers(path_);
  const SilencedStandardError quiet;
  const PartFiles::Making making(parts_);
  workbook_ = std::unique_ptr<lxw_workbook, Free>(
      xlsx_.workbook_new_opt(through_.c_str(), &options), Free{xlsx_.lxw_workbook_free});
  if (workbook_ == nullptr) throw FileError(ErrorKind::OutOfMemory, path_);
  bold_ = xlsx_.workbook_add_format(workbook_.get());
  parts_.ThrowFailure();
  if (bold_ == nullptr) Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
  xlsx_.format_set_bold(bold_);
  StartSheet(sheetName, columns);
}

void InterpretedWorkbook::StartSheet(const std::string& sheetName, LearnerColumns columns) {
  {
    // A sheet kept in constant memory gets its temporary file now.
    const ClassicLocale numbers(path_);
    const PartFiles::Making making(parts_);
    sheet_ = xlsx_.workbook_add_worksheet(workbook_.get(), sheetName.c_str());
  }
  parts_.ThrowFailure();
  if (sheet_ == nullptr) Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
  xlsx_.worksheet_freeze_panes(sheet_, 1, 2);  // the heading, Index and the constraint stay in view
  columns_ = columns;
  row_ = 0;
  headingColumns_ = 0;
  weightColumn_ = 0;
  filterSet_ = false;
  rowsLeftOut_ = false;
  columnsLeftOut_ = false;
  widths_.clear();
}

void InterpretedWorkbook::NextSheet(const std::string& sheetName, LearnerColumns columns) {
  FinishSheet();
  StartSheet(sheetName, columns);
}

// Unwritten: closing it would write the whole file only for it to be discarded.
void InterpretedWorkbook::Free::operator()(lxw_workbook* workbook) const { free(workbook); }

InterpretedWorkbook::~InterpretedWorkbook() = default;

void InterpretedWorkbook::Fail(int result) const {
  // What the library's temporary files met is the cause of what it reports.
  parts_.ThrowFailure();
  if (result == LXW_ERROR_MEMORY_MALLOC_FAILED) throw FileError(ErrorKind::OutOfMemory, path_);
  if (errno != 0) throw ErrorFromErrno(errno, path_);
  throw FileError(ErrorKind::System, path_, 0, xlsx_.lxw_strerror(static_cast<lxw_error>(result)));
}

void InterpretedWorkbook::AddRow(RowKind kind, std::string_view line) {
  if (kind == RowKind::Heading && line.substr(0, 3) == "\xEF\xBB\xBF") {
    line.remove_prefix(3);  // the byte-order mark marks the encoding; it is no part of A1
  }
  if (kind != RowKind::Heading && kind != RowKind::Annotation && !filterSet_) SetFilter();
  if (row_ >= LXW_ROW_MAX) {
    if (!rowsLeftOut_) {
      notice_("Rows beyond " + std::to_string(LXW_ROW_MAX) +
              " left out, as a sheet has no more: " + path_);
    }
    rowsLeftOut_ = true;
    return;
  }
  // A row of cells may be the moment the library prints the row before it.
  const ClassicLocale numbers(path_);
  uint32_t column = 0;
  for (size_t start = 0;; ++column) {
    const size_t tab = line.find('\t', start);
    const std::string_view field = line.substr(start, tab - start);
    if (kind == RowKind::Heading) headingColumns_ = column + 1;
    if (!field.empty()) AddCell(column, kind, field);
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  // The learner's titles end the heading.
  if (kind == RowKind::Heading) {
    weightColumn_ = headingColumns_ >= columns_.Titles ? headingColumns_ - columns_.Titles : 0;
  }
  ++row_;
  // A full disk ends the run at once, not when the table is done.
  parts_.ThrowFailure();
}

void InterpretedWorkbook::AddCell(uint32_t column, RowKind kind, std::string_view field) {
  if (column >= LXW_COL_MAX) {
    if (!columnsLeftOut_) {
      notice_("Columns beyond " + std::to_string(LXW_COL_MAX) +
              " left out, as a sheet has no more: " + path_);
    }
    columnsLeftOut_ = true;
    return;
  }
  std::optional<double> number;
  if (column == 0) {
    if (kind != RowKind::Heading) number = PlainNumber(field);  // Index
  } else if (kind == RowKind::Annotation && column >= weightColumn_ &&
             column - weightColumn_ < columns_.Titles &&
             (column - weightColumn_) % columns_.WeightEvery == 0) {
    number = PrintedNumber(field, decimalSeparator_);
  } else if ((kind == RowKind::Annotation && column > weightColumn_) ||
             (kind == RowKind::Closing && column >= 2)) {
    number = PlainNumber(field);  // the learner's counts and statistics, its whole Plog
  }

  errno = 0;
  lxw_error result = LXW_NO_ERROR;
  size_t width = 0;
  if (number) {
    result = xlsx_.worksheet_write_number(sheet_, row_, static_cast<lxw_col_t>(column), *number,
                                          nullptr);
    width = Width(field);
  } else {
    const CellText text = ToCellText(field);
    if (text.Cut) {
      notice_("Text cut at " + std::to_string(kCellCharacterLimit) +
              " characters, as much as a cell holds: " + path_ + ", cell " +
              CellName(row_, column));
    }
    result =
        xlsx_.worksheet_write_string(sheet_, row_, static_cast<lxw_col_t>(column),
                                     text.Text.c_str(), kind == RowKind::Heading ? bold_ : nullptr);
    width = Width(text.Text);
  }
  if (result != LXW_NO_ERROR) Fail(result);
  if (widths_.size() <= column) widths_.resize(column + 1, 0);
  widths_[column] = std::max(widths_[column], width);
}

void InterpretedWorkbook::SetFilter() {
  filterSet_ = true;
  if (row_ == 0 || headingColumns_ == 0) return;
  // Set while the last annotation row is still the current one: the library
  // writes each row out as the next starts and cannot reach back.
  const lxw_row_t last = std::min<lxw_row_t>(row_, LXW_ROW_MAX) - 1;
  const lxw_col_t lastColumn =
      static_cast<lxw_col_t>(std::min<uint32_t>(headingColumns_, LXW_COL_MAX) - 1);
  errno = 0;
  const ClassicLocale numbers(path_);
  const lxw_error result = xlsx_.worksheet_autofilter(sheet_, 0, 0, last, lastColumn);
  if (result != LXW_NO_ERROR) Fail(result);
}

void InterpretedWorkbook::FinishSheet() {
  if (!filterSet_) SetFilter();
  const ClassicLocale numbers(path_);
  for (size_t column = 0; column < widths_.size(); ++column) {
    const size_t width = std::clamp(widths_[column] + kWidthMargin, kMinimumWidth, kMaximumWidth);
    const auto c = static_cast<lxw_col_t>(column);
    xlsx_.worksheet_set_column(sheet_, c, c, static_cast<double>(width), nullptr);
  }
}

void InterpretedWorkbook::Complete() {
  FinishSheet();
  lxw_error result = LXW_NO_ERROR;
  {
    // Widths, margins and every cell still in memory are printed as the
    // library closes; its own lines about a failure would only repeat ours.
    const ClassicLocale numbers(path_);
    const SilencedStandardError quiet;
    const PartFiles::Making making(parts_);
    errno = 0;
    // Closed or not, the library frees the workbook.
    result = xlsx_.workbook_close(workbook_.release());
  }
  if (result != LXW_NO_ERROR) Fail(result);
  parts_.ThrowFailure();
  // What the library wrote, read back: it is whole, or the run fails.
  System& system = CurrentSystem();
  const File written = BlamingMemoryOn(path_, [&] {
    try {
      return system.OpenForReading(through_);
    } catch (const FileError&) {
      throw FileError(ErrorKind::System, path_, 0, "Cannot read the workbook back");
    }
  });
  CheckWholeZip(written, kParts, path_, xlsx_.handle);
  // On disk before either file takes its name.
  file_.PutOnDisk();
}

}  // namespace tessary
