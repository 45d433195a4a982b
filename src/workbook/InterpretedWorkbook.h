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

#include "io/TemporaryFile.h"
#include "output/TableCopy.h"
#include "workbook/PartFiles.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tessary {

struct XlsxLibrary;

class InterpretedWorkbook : public TableCopy {
 public:
  // Prepares to replace path with a workbook whose one sheet is sheetName;
  // weights are read with decimalSeparator. notice is told of each field that
  // the workbook cannot hold whole. Throws FileError against path.
  InterpretedWorkbook(std::string path, const std::string& sheetName, std::string decimalSeparator,
                      std::function<void(const std::string&)> notice);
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
  TemporaryFile& Staged() override { return file_; }

 private:
  void AddCell(uint32_t column, RowKind kind, std::string_view field);
  void SetFilter();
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
  TemporaryFile file_;
  std::string through_;  // the name the library writes file_ by
  std::string partFolder_;
  PartFiles parts_;  // outlives the workbook, whose files may be closed as it goes
  std::unique_ptr<lxw_workbook, Free> workbook_;  // until it is closed
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  uint32_t row_ = 0;             // the row that the next line fills
  uint32_t headingColumns_ = 0;  // the filter spans them
  uint32_t weightColumn_ = 0;    // "Wght.", where the learner's columns start
  bool filterSet_ = false;
  bool rowsLeftOut_ = false;     // beyond the last row a sheet has
  bool columnsLeftOut_ = false;  // beyond its last column
  std::vector<size_t> widths_;   // the longest text of each column, in characters
};

}  // namespace tessary
