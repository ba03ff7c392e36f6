#pragma once
// The reader of workbooks in the Office Open XML spreadsheet format (.xlsx,
// .xlsm): the zip container is read with libzip, each XML part streamed
// through expat, so a large sheet is never held as a document tree.
#include <memory>
#include <string>

#include "excel/Workbook.h"

namespace zivozo {

// Reads the workbook whose file content is `bytes`: the sheet list, the shared
// strings, the cell formats and the date system; sheets are read on LoadSheet.
// `fileName` names the file in failure descriptions. Throws
// Failure(fail::WorkbookUnreadable) when the bytes are no zip, or a zip without
// a readable workbook in it.
std::unique_ptr<Workbook> ReadXlsxWorkbook(std::string bytes, const std::string& fileName);

// True when the number format with that id and code (the code empty for a
// built-in format) shows a number as a date or a time.
bool IsDateFormat(int numFmtId, const std::string& formatCode);

}  // namespace zivozo
