// The interpreted workbook: the interpreted file's table as an Office Open
// XML workbook, cell for field, with numbers stored as numbers, so that every
// spreadsheet shows the same sheet in its user's own locale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/StagedFile.h"
#include "output/TableCopy.h"
#include "workbook/PartFiles.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tessary {

struct XlsxLibrary;

// Where a sheet's learner columns stand: the last Titles headings; in
// annotation rows the first of them and every WeightEvery-th after it hold
// weights as the interpreted file writes them, the others the learner's
// counts and statistics. The interpreted file's are "Wght." and the six
// titles after it.
struct LearnerColumns {
  uint32_t Titles = 7;
  uint32_t WeightEvery = 7;
};

class InterpretedWorkbook : public TableCopy {
 public:
  // Prepares to replace path with a workbook whose first sheet is sheetName,
  // its learner columns where columns says; weights are read with
  // decimalSeparator. notice is told of each field that the workbook cannot
  // hold whole. Throws FileError against path.
  InterpretedWorkbook(std::string path, const std::string& sheetName, std::string decimalSeparator,
                      std::function<void(const std::string&)> notice,
                      LearnerColumns columns = LearnerColumns());

  // Finishes the current sheet as Complete() would and adds the sheet
  // sheetName after it, which the rows from now on fill. The library writes
  // each sheet's rows out as they come, so a sheet is written whole before
  // the next. Throws FileError.
  void NextSheet(const std::string& sheetName, LearnerColumns columns = LearnerColumns());
  // Discards the workbook unless Commit() succeeded.
  ~InterpretedWorkbook() override;
  InterpretedWorkbook(const InterpretedWorkbook&) = delete;
  InterpretedWorkbook& operator=(const InterpretedWorkbook&) = delete;

  // Row r, column c of the sheet is field c of the r-th line: the heading
  // bold and all text; Index, Wght., Disc. order, the learner's counts and
  // statistics and the whole-grammar Plog numbers when they are plain
  // decimal numbers; annotations and parameter lines always text; an empty
  // field no cell.
  void AddRow(RowKind kind, std::string_view line) override;
  // Fits the columns, sets the filter over the heading and annotation rows,
  // writes the workbook and puts it on disk.
  void Complete() override;
  StagedFile& Staged() override { return file_; }

 protected:
  void AddCell(uint32_t column, RowKind kind, std::string_view field);
  void SetFilter();
  // Adds the sheet sheetName and makes it the current one.
  void StartSheet(const std::string& sheetName, LearnerColumns columns);
  // Sets the current sheet's filter, when no row did, and its column widths.
  void FinishSheet();
  // Throws the FileError that a failed library call with result means.
  [[noreturn]] void Fail(int result) const;

  std::string path_;
  std::string decimalSeparator_;
  std::function<void(const std::string&)> notice_;
  struct Free {
    void (*free)(lxw_workbook*);
    void operator()(lxw_workbook* workbook) const;
  };
  const XlsxLibrary& xlsx_;
  StagedFile file_;
  std::string through_;  // the name the library writes file_ by
  std::string partFolder_;
  PartFiles parts_;  // outlives the workbook, whose files may be closed as it goes
  std::unique_ptr<lxw_workbook, Free> workbook_;  // until it is closed
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  uint32_t row_ = 0;             // the row that the next line fills
  uint32_t headingColumns_ = 0;  // the filter spans them
  uint32_t weightColumn_ = 0;    // "Wght.", where the learner's columns start
  LearnerColumns columns_;
  bool filterSet_ = false;
  bool rowsLeftOut_ = false;     // beyond the last row a sheet has
  bool columnsLeftOut_ = false;  // beyond its last column
  std::vector<size_t> widths_;   // the longest text of each column, in characters
};

}  // namespace tessary
