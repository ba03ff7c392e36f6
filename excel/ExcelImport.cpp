/*
 * Imports one worksheet into the collection store row by row and turns the outcome into a message.
 * ImportExcelSheet first empties the store and resets the counters and rejected rows in state. It
 * then checks the column mapping and the collector account, loads the sheet and classes each row:
 * valid rows are inserted, rejected rows are added to the rejected text and list, and any other
 * row is skipped. Any exception is caught and reported with the row it happened at.
 * ExcelImportOutcomeMessage gives fixed text for the three ordinary outcomes and the failure's own
 * description otherwise.
 */
#include "excel/ExcelImport.h"

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "common/TeamProc.h"
#include "excel/ExcelColumns.h"
#include "excel/Workbook.h"
#include "excel/WorksheetRows.h"
#include "store/CollectionStore.h"
#include "text/TextLine.h"

namespace zivozo {
namespace {

// A result carrying only an outcome; number, description and rowNumber keep their zero defaults.
ExcelImportResult Ended(ExcelImportOutcome outcome) {
  ExcelImportResult result;
  result.outcome = outcome;
  return result;
}

ExcelImportResult Failed(int number, std::string description, std::int64_t row) {
  return {
      .outcome = ExcelImportOutcome::Failed, .number = number, .description = std::move(description), .rowNumber = row};
}

}  // namespace

ExcelImportResult ImportExcelSheet(const std::filesystem::path& appDir, const Workbook& workbook,
                                   const std::string& sheetName, const std::string& collectorAccount,
                                   ExcelImportState& state, const ExcelImportProgress& progress) {
  // Declared outside the try so the catch can report the row being read; it stays 0 when the
  // failure comes before the loop.
  std::int64_t row = 0;
  try {
    // Every caller holds the folder's lock, so the import may keep the store
    // to itself: each row still commits on its own, without lock calls.
    auto store = CollectionStore::Open(AppPaths{appDir}.database(), StoreAccess::Exclusive);
    store.ClearCollectionItems(false);
    state.RejectedRowsText.clear();
    state.RejectedRows.clear();
    // The counters follow the store at once: ImportedRowCount − 1 is what the
    // diskette writer reads, and the store has just been emptied, even when the
    // import ends before its first row.
    state.ImportedRowCount = 1;
    state.RejectedRowCount = 1;
    if (progress.storeCleared) progress.storeCleared();

    const ExcelFieldColumns columns = ReadExcelColumns(appDir);
    // These checks come after the clearing, so a missing mapping or a bad account still leaves the
    // store empty and the counters reset.
    if (!RequiredColumnsSet(columns)) return Ended(ExcelImportOutcome::ColumnsMissing);
    if (collectorAccount.empty() || VerifyCollectorAccount(collectorAccount) != kAccountValid) {
      return Ended(ExcelImportOutcome::AccountInvalid);
    }
    const std::string a7 = FormatZeroFilled(collectorAccount, 14);

    const auto sheet = workbook.LoadSheet(sheetName);
    const std::int64_t lastRow = sheet->LastRow();
    const WorksheetRowReader reader(*sheet, columns);
    if (progress.started) progress.started(lastRow);

    // Rows 1 to lastRow inclusive; a lastRow of 0 or less reads no row.
    for (row = 1; row <= lastRow; ++row) {
      auto [item, verdict] = ClassifyWorksheetRow(reader, row);
      item.a7 = a7;
      const ItemClass kind = verdict.kind;
      if (kind == ItemClass::Valid) {
        try {
          store.InsertCollectionItem(item);
        } catch (const Failure& f) {
          // The row's name is put in front of the store's description so the message says which
          // row failed; the failure number is kept.
          throw Failure(f.number(), WorksheetRowName(row) + "：" + f.description());
        }
        // The callback sees the count before the increment, so the first inserted row reports 1.
        if (progress.rowImported) progress.rowImported(row, state.ImportedRowCount);
        ++state.ImportedRowCount;
      } else if (IsRejected(kind)) {
        state.RejectedRowsText += RejectedRowLine(state.RejectedRowCount, item);
        state.RejectedRows.push_back({state.RejectedRowCount, row, verdict.field, verdict.Reason(), item});
        if (progress.rowRejected) progress.rowRejected(state.RejectedRowCount);
        ++state.RejectedRowCount;
      }
    }
    return Ended(ExcelImportOutcome::Completed);
  } catch (...) {
    const Failure f = CurrentFailure();
    return Failed(f.number(), f.description(), row);
  }
}

std::string ExcelImportOutcomeMessage(const ExcelImportResult& result) {
  switch (result.outcome) {
    case ExcelImportOutcome::Completed:
      return "Excel 轉入 Access 資料庫完畢！";
    case ExcelImportOutcome::ColumnsMissing:
      return "未設定相關對應欄位，請設定後再使用此功能";
    case ExcelImportOutcome::AccountInvalid:
      return "請輸入託收人帳號11位或帳號檢核錯誤請重新輸入";
    case ExcelImportOutcome::Failed:
      break;
  }
  return result.description;
}

}  // namespace zivozo
