#pragma once
// The import of one worksheet into the collection store.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "text/RejectedRows.h"

namespace zivozo {

class Workbook;

// Values the Excel conversion window keeps for the whole run.
struct ExcelImportState {
  std::int64_t ImportedRowCount = 1;      // rows inserted by the last import + 1
  std::int64_t RejectedRowCount = 1;      // rows rejected by the last import + 1
  std::string RejectedRowsText;           // one line per rejected row, CR LF ended
  std::vector<RejectedRow> RejectedRows;  // beside each line of RejectedRowsText: its worksheet row and reason
};

enum class ExcelImportOutcome {
  Completed,       // "Excel 轉入 Access 資料庫完畢！" under an empty title
  ColumnsMissing,  // "未設定相關對應欄位，請設定後再使用此功能", then the mapping window
  AccountInvalid,  // "請輸入託收人帳號11位或帳號檢核錯誤請重新輸入", focus to the account box
  Failed,          // the failure's description under an empty title
};

struct ExcelImportResult {
  ExcelImportOutcome outcome = ExcelImportOutcome::Completed;
  int number = 0;              // for Failed: the failure number
  std::string description;     // for Failed: what failed, naming the cell or row where there is one
  std::int64_t rowNumber = 0;  // for Failed: the worksheet row at which it happened, 0 if none
};

struct ExcelImportProgress {
  std::function<void(std::int64_t lastRow)> started;  // the rows are about to be read: 1..lastRow
  std::function<void(std::int64_t row, std::int64_t imported)> rowImported;  // after each inserted row
  std::function<void(std::int64_t rejected)> rowRejected;                    // after each rejected row
  std::function<void()> storeCleared;  // the store, the counters and the rejected rows have just been emptied
};

// Runs the import of worksheet `sheetName` of `workbook` with the collector
// account typed by the user, updating `state`.
ExcelImportResult ImportExcelSheet(const std::filesystem::path& appDir, const Workbook& workbook,
                                   const std::string& sheetName, const std::string& collectorAccount,
                                   ExcelImportState& state, const ExcelImportProgress& progress = {});

// The message for any outcome.
std::string ExcelImportOutcomeMessage(const ExcelImportResult& result);

}  // namespace zivozo
