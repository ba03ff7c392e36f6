#pragma once
// The reader of workbooks in the Office Open XML spreadsheet format (.xlsx,
// .xlsm): each XML part of the zip package streamed through expat, so a large
// sheet is never held as a document tree.
#include <memory>
#include <string>

#include "excel/Workbook.h"
#include "excel/ZipPackage.h"

namespace zivozo {

// Reads the workbook in the package: the sheet list, the shared strings, the
// cell formats and the date system; sheets are read on LoadSheet. Throws
// Failure(fail::WorkbookUnreadable) for a package without a readable workbook
// in it, Failure(fail::WorkbookFormatNotRead) for a binary workbook (.xlsb).
std::unique_ptr<Workbook> ReadXlsxWorkbook(std::unique_ptr<ZipPackage> zip);

// The same for a package held in memory; `fileName` names the file in
// failure descriptions.
std::unique_ptr<Workbook> ReadXlsxWorkbook(std::string bytes, const std::string& fileName);

// True when the number format with that id and code (the code empty for a
// built-in format) shows a number as a date or a time.
bool IsDateFormat(int numFmtId, const std::string& formatCode);

}  // namespace zivozo
