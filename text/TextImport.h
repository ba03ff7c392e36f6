#pragma once
// The import of a fixed-position Big5 text file into the collection store.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "text/RejectedRows.h"

namespace zivozo {

// Values a text conversion window keeps for the whole run.
struct TextImportState {
  std::int64_t ImportedRowCount = 1;      // rows inserted by the last import + 1
  std::int64_t RejectedRowCount = 1;      // rows rejected by the last import + 1
  std::string RejectedRowsText;           // one line per rejected row, CR LF ended
  std::vector<RejectedRow> RejectedRows;  // beside each line of RejectedRowsText: its input line and reason
};

enum class TextImportOutcome {
  Completed,         // show "讀入檔案完成!" under "文字檔轉檔" (information icon)
  NoInputFile,       // the chosen name is not in folder transfile: "找不到檔案!", the file looked for
  PositionsMissing,  // "未設定擷取位置，請設定後再使用此功能", then the positions window
  AccountInvalid,    // "請輸入託收人帳號或帳號檢核錯誤請重新輸入", focus to the account box
  Failed,            // a failure: message by its number, under "文字檔轉檔", critical icon
};

struct TextImportResult {
  TextImportOutcome outcome = TextImportOutcome::Completed;
  int number = 0;               // for Failed: the failure number (53, 57, 75, 5, 13, 62, the store's, ...)
  std::string description;      // for Failed/NoInputFile: what failed, for the second line of the message
  std::int64_t lineNumber = 0;  // for Failed: the input line at which it happened, 0 if none
};

// Called once the store and the rejected rows have been emptied (the window
// empties its counters with them), after each inserted row (with the number the
// label lblsuccess shows) and after each rejected row (the number Label6 shows).
struct TextImportProgress {
  std::function<void(std::int64_t)> rowImported;
  std::function<void(std::int64_t)> rowRejected;
  std::function<void()> storeCleared;
};

// The bytes of an input file as the import reads them. Throws Failure: 53
// when it does not exist, 75 when it cannot be read, 62 when it is empty,
// fail::NotBig5Text naming the encoding of a file plainly in another one
// (ForeignEncoding).
std::string ReadTextInput(const std::filesystem::path& file);

// Runs the import of `bareName` from folder transfile of `appDir` with the
// collector account typed by the user, updating `state`.
TextImportResult ImportTextFile(const std::filesystem::path& appDir, const std::string& bareName,
                                const std::string& collectorAccount, TextImportState& state,
                                const TextImportProgress& progress = {});

// The message text for a failed import: "找不到檔案!" (53), "磁碟機存取錯誤!" (57),
// "路徑/檔案存取錯誤!" (75), otherwise "錯誤發生;錯誤代碼=" and the number; a second
// line names the input line where there is one ("第 N 行：") followed by the
// description, or holds the description alone.
std::string TextImportFailureMessage(const TextImportResult& result);

// What failed, without the fixed first line: "第 N 行：" and the description
// where there is an input line, else the description, else the fixed text.
std::string TextImportFailureDetail(const TextImportResult& result);

// The message shown for any outcome: "讀入檔案完成!", "找不到檔案!" and the folder
// searched on a second line, the positions message, the account message, or
// TextImportFailureMessage for a failure.
std::string TextImportOutcomeMessage(const TextImportResult& result);

}  // namespace zivozo
