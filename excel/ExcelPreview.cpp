/*
 * Classes the first rows of a worksheet as the import would, under the mapping as typed in the
 * window, without saving it or touching the store. A failure while checking settings or loading
 * the sheet ends the preview before any row; a failure on a row becomes a stopped row and ends the
 * loop.
 */
#include "excel/ExcelPreview.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/FileIo.h"
#include "excel/ExcelImport.h"
#include "excel/Workbook.h"
#include "excel/WorksheetRows.h"

namespace zivozo {

MappingPreview PreviewExcelSheet(const ExcelFieldColumns& boxes, const Workbook& workbook, const std::string& sheetName,
                                 std::int64_t rowCount) {
  MappingPreview preview;
  // The refusal is stored before SettingsAsSaved, which receives the preview; when that gives no
  // settings, the preview is returned with no rows.
  if (CheckExcelColumns(boxes) == SaveColumnsOutcome::Refused) preview.refusal = kColumnsRefusedText;
  const auto saved = SettingsAsSaved(boxes, preview);
  if (!saved) return preview;
  ExcelFieldColumns columns;
  std::copy(saved->begin(), saved->end(), columns.begin());
  std::unique_ptr<Worksheet> sheet;
  try {
    if (!RequiredColumnsSet(columns)) {
      ExcelImportResult missing;
      missing.outcome = ExcelImportOutcome::ColumnsMissing;
      preview.EndBeforeRows(PreviewOutcome::SettingsMissing, 0, ExcelImportOutcomeMessage(missing));
      return preview;
    }
    sheet = workbook.LoadSheet(sheetName);
  } catch (...) {
    // The import shows the failure's description alone.
    const Failure f = CurrentFailure();
    preview.EndBeforeRows(PreviewOutcome::Failed, f.number(), f.description());
    return preview;
  }

  preview.sourceRows = sheet->LastRow();
  const WorksheetRowReader reader(*sheet, columns);
  // Stops at whichever is smaller, rowCount or the sheet's last row.
  for (std::int64_t row = 1; row <= std::min(rowCount, preview.sourceRows); ++row) {
    try {
      preview.rows.push_back(PreviewRowOf(row, ClassifyWorksheetRow(reader, row)));
    } catch (...) {
      const Failure f = CurrentFailure();
      preview.rows.push_back(StoppedRow(row, f.number(), f.description()));
      break;
    }
  }
  return preview;
}

}  // namespace zivozo
