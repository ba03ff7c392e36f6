#pragma once
// Reading the cells of a customer's workbook.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zivozo {

namespace fail {
constexpr int SheetNotFound = 9;             // the workbook has no worksheet of the name asked for
constexpr int WorkbookUnreadable = 1004;     // not a workbook, or a damaged one
constexpr int WorkbookEncrypted = 1005;      // the workbook is protected by a password
constexpr int WorkbookFormatNotRead = 1006;  // a workbook format the program's own readers do not read
constexpr int WorkbookTooLarge = 1007;       // the file breaks one of the bounds of excel/WorkbookLimits.h
}  // namespace fail

// One cell's value as the workbook stores it.
struct CellValue {
  enum class Kind { Empty, Number, Text, Boolean, Error };
  Kind kind = Kind::Empty;
  // Number (a date is its serial day number in the 1900 date system, also when
  // the workbook counts from 1904), Boolean (0 or 1)
  double number = 0;
  std::string text;     // Text (UTF-8); for Error the error's text, such as "#N/A"
  bool isDate = false;  // a Number that the cell's format shows as a date
};

class Worksheet {
 public:
  virtual ~Worksheet() = default;
  // The last row that holds a value (0 for an empty sheet). Rows 1 to LastRow()
  // are what an import reads, whatever empty rows stand above the data.
  virtual std::int64_t LastRow() const = 0;
  // The cell at (row, column), both 1-based; a cell the sheet does not hold is Empty.
  virtual CellValue Cell(std::int64_t row, std::int64_t column) const = 0;
};

class Workbook {
 public:
  virtual ~Workbook() = default;
  // The names of the worksheets, in workbook order.
  virtual std::vector<std::string> SheetNames() const = 0;
  // Reads the worksheet of that name. Throws Failure when there is none or it
  // cannot be read.
  virtual std::unique_ptr<Worksheet> LoadSheet(std::string_view name) const = 0;
};

// Opens a workbook file: .xlsx or .xlsm, .ods, .xls, told apart by the file's
// first bytes and then by what the zip package holds, never by the name.
// Throws Failure (with a number and a description that names the file) when it
// cannot be opened or is no workbook: fail::WorkbookUnreadable for a damaged
// workbook or a file of another kind, fail::WorkbookEncrypted for one
// protected by a password, fail::WorkbookFormatNotRead for a workbook format
// the program does not read itself (.xlsb, Excel 2.x to 4.0 worksheets),
// fail::WorkbookTooLarge for one beyond the bounds of excel/WorkbookLimits.h.
std::unique_ptr<Workbook> OpenWorkbook(const std::filesystem::path& path);

class ZipPackage;
// Reads the workbook in an opened zip package: .ods when the package says it
// is an OpenDocument spreadsheet, .xlsx or .xlsm otherwise.
std::unique_ptr<Workbook> ReadZipWorkbook(std::unique_ptr<ZipPackage> zip);

// The descriptions of the failures for a workbook protected by a password,
// and for a file of a kind the program does not read (naming those it reads).
std::string EncryptedWorkbookText(const std::string& fileName);
std::string UnknownFormatText(const std::string& fileName);

// The cell's text as the import reads it: a number in plain decimal without
// grouping (1500, 1500.75), a date in the short form Y/M/D (2011/5/3), a
// boolean as TRUE or FALSE, a text as it is, an empty cell as the empty text.
// An error value cannot be turned into text: throws Failure(fail::TypeMismatch)
// naming the cell by its row and column.
std::string CellText(const CellValue& cell, std::int64_t row, std::int64_t column);

}  // namespace zivozo
