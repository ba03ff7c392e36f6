#pragma once
// The reader of workbooks in the binary Excel formats inside a compound file:
// BIFF8 (Excel 97 to 2003, stream "Workbook") and BIFF5 (Excel 5 and 95,
// stream "Book"). The records are streamed from the file; the values are the
// ones the file stores (formula results as last calculated, never
// recalculated).
#include <filesystem>
#include <memory>
#include <string>

#include "excel/Workbook.h"

namespace zivozo {

// Reads the workbook in the compound file at `path`: the sheet list (worksheets
// only), the cell formats, the date system and the code page; the shared
// strings are checked here and read, as far as a sheet needs them, on
// LoadSheet. `fileName` names the file in failure descriptions. Throws
// Failure(fail::WorkbookEncrypted) for a password-protected workbook (an
// encrypted workbook or an encrypted Office package),
// Failure(fail::WorkbookTooLarge) when the file breaks a bound of
// excel/WorkbookLimits.h, Failure(fail::WorkbookFormatNotRead) for the
// workbooks of Excel 4.0 and earlier, and Failure(fail::WorkbookUnreadable)
// for anything else that is no readable workbook.
std::unique_ptr<Workbook> ReadXlsWorkbook(const std::filesystem::path& path, const std::string& fileName);

}  // namespace zivozo
