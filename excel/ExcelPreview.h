#pragma once
// The preview of the Excel column mapping on a worksheet.
#include <string>

#include "excel/ExcelColumns.h"
#include "text/MappingPreview.h"

namespace zivozo {

class Workbook;

// What the Excel import would do with rows 1 to `rowCount` of worksheet
// `sheetName` under the seven column texts `boxes` as typed in the mapping
// window: each row read, worked out and classed as the import does it once
// "確定" has saved the boxes; a row at which the import fails ends the rows.
// Reads the workbook and writes nothing: neither the mapping file nor the store.
MappingPreview PreviewExcelSheet(const ExcelFieldColumns& boxes, const Workbook& workbook, const std::string& sheetName,
                                 std::int64_t rowCount = kPreviewRowCount);

}  // namespace zivozo
