/*
 * Runs the text import. It deletes the error log and resolves the chosen name inside transfile. It
 * then opens the store exclusively and empties it, checks the positions and the collector account,
 * and reads the file with its encoding check. Each line is then classified: valid lines are
 * inserted, and rejected lines are added to the state's text and list. Any exception becomes a
 * Failed result carrying its failure number and the last line reached, and the message functions
 * turn a result into the text shown.
 */
#include "text/TextImport.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "common/SystemError.h"
#include "common/TeamProc.h"
#include "store/CollectionStore.h"
#include "text/TextEncoding.h"
#include "text/TextLine.h"
#include "text/TextPositions.h"

namespace zivozo {
namespace fs = std::filesystem;
namespace {

void DeleteErrLog(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  // A log that is already missing is no error; any other removal error throws with a number
  // derived from the error code.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    throw Failure(FailureNumberFor(ec), "無法刪除「" + PathToUtf8(file) + "」：" + SystemErrorText(ec));
  }
}

// The file that `file`, a name in folder transfile, stands for once links are
// followed. Only a regular file inside that folder is read: a link that leads
// out of it, to a folder or to a device is refused.
fs::path FileInsideTransferFolder(const fs::path& folder, const fs::path& file) {
  // canonical throws when a path cannot be resolved; the catch in ImportTextFile turns that into a
  // Failed result.
  const fs::path target = fs::canonical(file);
  const fs::path root = fs::canonical(folder);
  // The root must match the target component by component: a root /app/transfile and a target
  // /app/transfile2/x differ at the last component and are refused, though the text of one starts
  // with the other.
  if (std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first != root.end()) {
    std::error_code ec;
    // is_symlink takes an error code, so choosing the message cannot throw.
    throw Failure(fail::PathFileAccess, fs::is_symlink(file, ec)
                                            ? "「" + PathToUtf8(file) + "」是連結，指向 transfile 資料夾以外的「" +
                                                  PathToUtf8(target) + "」，不予讀入"
                                            : "「" + PathToUtf8(file) + "」不在 transfile 資料夾中，不予讀入");
  }
  // The check is made on the resolved target, so a link to a folder or a device is refused.
  if (!fs::is_regular_file(target)) {
    throw Failure(fail::PathFileAccess, "「" + PathToUtf8(file) + "」不是一般檔案，不予讀入");
  }
  return target;
}

TextImportResult Ended(TextImportOutcome outcome, std::string description = {}) {
  return {.outcome = outcome, .description = std::move(description)};
}

TextImportResult Failed(int number, std::string description, std::int64_t lineNumber) {
  return {.outcome = TextImportOutcome::Failed,
          .number = number,
          .description = std::move(description),
          .lineNumber = lineNumber};
}

// The fixed text a failure's number gives, or the empty text for a number without one.
std::string FixedFailureText(int number) {
  switch (number) {
    case fail::FileNotFound:
      return "找不到檔案!";
    case fail::DeviceIo:
      return "磁碟機存取錯誤!";
    case fail::PathFileAccess:
      return "路徑/檔案存取錯誤!";
    default:
      return {};
  }
}

}  // namespace

std::string ReadTextInput(const fs::path& file) {
  std::string bytes = ReadWholeFile(file);
  // At least one line is read: an empty file ends the reading at once.
  if (bytes.empty()) throw Failure(fail::InputPastEnd, "檔案「" + PathToUtf8(file) + "」是空的");
  if (auto encoding = ForeignEncoding(bytes)) {
    throw Failure(fail::NotBig5Text, "檔案「" + PathToUtf8(file) + "」的編碼是 " + *encoding +
                                         "，不是 Big5 (950)；請將它另存為 Big5 編碼後再讀入");
  }
  return bytes;
}

TextImportResult ImportTextFile(const fs::path& appDir, const std::string& bareName,
                                const std::string& collectorAccount, TextImportState& state,
                                const TextImportProgress& progress) {
  const AppPaths paths{appDir};
  // Both counters restart at 1 before anything can fail; after a run each holds its count plus
  // one.
  state.ImportedRowCount = 1;
  state.RejectedRowCount = 1;
  // It stays 0 until the first line is read, so earlier failures carry no line part in their
  // message.
  std::int64_t lineNumber = 0;
  try {
    DeleteErrLog(paths.errLog());

    // Only the bare name counts: the file is always taken from transfile.
    const fs::path name = PathFromUtf8(bareName).filename();
    const fs::path input = paths.transferDir() / name;
    std::error_code ec;
    // An error while checking counts as absent. An empty name reports the folder rather than a
    // file.
    if (name.empty() || !fs::exists(input, ec)) {
      return Ended(TextImportOutcome::NoInputFile, PathToUtf8(name.empty() ? paths.transferDir() : input));
    }
    const fs::path source = FileInsideTransferFolder(paths.transferDir(), input);

    // Every caller holds the folder's lock, so the import may keep the store
    // to itself: each row still commits on its own, without lock calls.
    auto store = CollectionStore::Open(paths.database(), StoreAccess::Exclusive);
    // The store is emptied before the positions and account checks, so those outcomes also leave
    // the store and the rejected rows empty.
    store.ClearCollectionItems(true);
    state.RejectedRowsText.clear();
    state.RejectedRows.clear();
    if (progress.storeCleared) progress.storeCleared();

    const TextFieldPositions positions = ReadTextPositions(appDir);
    if (!RequiredPositionsSet(positions)) return Ended(TextImportOutcome::PositionsMissing);
    if (collectorAccount.empty() || VerifyCollectorAccount(collectorAccount) != kAccountValid) {
      return Ended(TextImportOutcome::AccountInvalid);
    }
    // The account is zero-filled to 14 characters and set on every inserted and rejected item.
    const std::string a7 = FormatZeroFilled(collectorAccount, 14);

    const std::string bytes = ReadTextInput(source);

    const TextLineCutter cutter(positions);
    ForEachTextLine(bytes, [&](std::string_view line, std::int64_t number) {
      // Set before classifying, so a throw from cutting this line reports its number.
      lineNumber = number;
      auto [item, verdict] = ClassifyTextLine(cutter, line);
      if (verdict.kind == TextLineClass::Valid) {
        item.a7 = a7;
        store.InsertCollectionItem(item);
        // The callback gets the count before the increment: the first inserted row reports 1.
        if (progress.rowImported) progress.rowImported(state.ImportedRowCount);
        ++state.ImportedRowCount;
      } else if (IsRejected(verdict.kind)) {
        item.a7 = a7;
        if (progress.rowRejected) progress.rowRejected(state.RejectedRowCount);
        state.RejectedRowsText += RejectedRowLine(state.RejectedRowCount, item);
        // The rejected row's number matches the "N." of its line in RejectedRowsText.
        state.RejectedRows.push_back({state.RejectedRowCount, number, verdict.field, verdict.Reason(), item});
        ++state.RejectedRowCount;
      }
    });
    return Ended(TextImportOutcome::Completed);
  } catch (...) {
    // Every exception, of any type, ends as a Failed result here.
    const Failure f = CurrentFailure();
    return Failed(f.number(), f.description(), lineNumber);
  }
}

std::string TextImportFailureMessage(const TextImportResult& result) {
  std::string text = FixedFailureText(result.number);
  // A number without fixed text, such as 13, gives "錯誤發生;錯誤代碼=13".
  if (text.empty()) text = "錯誤發生;錯誤代碼=" + std::to_string(result.number);
  // The second line is added only when there is a line number or a description.
  if (result.lineNumber > 0 || !result.description.empty()) {
    text += '\n';
    text += TextImportFailureDetail(result);
  }
  return text;
}

std::string TextImportFailureDetail(const TextImportResult& result) {
  if (result.lineNumber > 0) return "第 " + std::to_string(result.lineNumber) + " 行：" + result.description;
  if (!result.description.empty()) return result.description;
  std::string text = FixedFailureText(result.number);
  return text.empty() ? "錯誤發生" : text;
}

std::string TextImportOutcomeMessage(const TextImportResult& result) {
  switch (result.outcome) {
    case TextImportOutcome::Completed:
      return "讀入檔案完成!";
    case TextImportOutcome::NoInputFile:
      return "找不到檔案!\n" + result.description + "\n要讀入的檔案必須放在 transfile 資料夾中";
    case TextImportOutcome::PositionsMissing:
      return "未設定擷取位置，請設定後再使用此功能";
    case TextImportOutcome::AccountInvalid:
      return "請輸入託收人帳號或帳號檢核錯誤請重新輸入";
    case TextImportOutcome::Failed:
      break;
  }
  // Failed, and any value outside the enum, end here.
  return TextImportFailureMessage(result);
}

}  // namespace zivozo
