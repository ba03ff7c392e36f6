#pragma once
// The reader of OpenDocument spreadsheets (.ods): content.xml of the zip
// package streamed through expat, so a large sheet is never held as a
// document tree, and the rows and columns the format repeats (a million empty
// rows at a sheet's end) never made one by one.
#include <memory>

#include "excel/Workbook.h"
#include "excel/ZipPackage.h"

namespace zivozo {

// True when the package says it is an OpenDocument spreadsheet (its mimetype
// entry), or holds a content.xml and no Office Open XML workbook.
bool IsOpenDocumentSpreadsheet(const ZipPackage& zip);

// Reads the names of the sheets, in document order; a sheet's cells are read
// on LoadSheet. Throws Failure(fail::WorkbookEncrypted) for a spreadsheet
// protected by a password, Failure(fail::WorkbookUnreadable) for one that
// cannot be read.
std::unique_ptr<Workbook> ReadOdsWorkbook(std::unique_ptr<ZipPackage> zip);

}  // namespace zivozo
