#include "excel/ExcelImport.h"

#include <array>
#include <optional>
#include <string_view>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "common/TeamProc.h"
#include "excel/ExcelColumns.h"
#include "excel/Workbook.h"
#include "store/CollectionStore.h"
#include "text/TextLine.h"

namespace zivozo {
namespace {

// The last column a worksheet has (XFD).
constexpr std::int64_t kLastSheetColumn = 16384;

// Index 0..6: the fields of items 項目1..項目7.
constexpr const char* kFieldNames[7] = {"票據號碼", "到期日", "付款人帳號", "金額", "角分", "付款行代號", "備註"};
enum Field : std::size_t { kNote, kDue, kPayer, kAmount, kCents, kBank, kRemark };

// A worksheet note number that holds a blank is its column heading when it
// contains this word.
constexpr const char* kNoteHeading = "票據";

std::string RowName(std::int64_t row) { return "第 " + std::to_string(row) + " 列"; }

// The items the import cannot do without: note number, due date, payer
// account, amount and paying bank code. "*" passes.
bool RequiredColumnsSet(const ExcelFieldColumns& columns) {
  for (Field i : {kNote, kDue, kPayer, kAmount, kBank}) {
    if (columns[i].empty()) return false;
  }
  return true;
}

bool HasBlank(std::string_view text) { return text.find(' ') != std::string_view::npos; }

// Whether the number a text begins with (after blanks, with an optional sign
// and a fraction) is greater than 0: "12abc" and "0.5" are, "abc", "0" and
// "-3" are not.
bool BeginsWithPositiveNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (text[i] == '-') return false;
  if (text[i] == '+') ++i;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c < '0' || c > '9') {
      return false;
    } else if (c != '0') {
      return true;
    }
  }
  return false;
}

// The last `count` characters of a UTF-8 text, or the whole text when it is shorter.
std::string LastCharacters(const std::string& text, std::size_t count) {
  std::size_t pos = text.size();
  while (pos > 0 && count > 0) {
    --pos;
    if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) --count;
  }
  return text.substr(pos);
}

// Reads the item of a worksheet row through the column texts of the mapping.
class RowReader {
 public:
  RowReader(const Worksheet& sheet, const ExcelFieldColumns& texts) : sheet_(sheet), texts_(texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) numbers_[i] = ExcelColumnNumber(texts[i]);
  }

  // The row's item, a7 left empty for the caller:
  //   a1  note number    the cell's text without "-", its last 7 characters
  //   a2  due date       the cell's text normalised to YYYMMDD
  //   a3  payer account  the cell's text without "-", zero-filled to 14
  //   a4  amount         the cell's text without ","; when it has no inner
  //                      blank and begins with a number above 0, its whole
  //                      part zero-filled to 12 (a text that is no number as
  //                      a whole, such as 12abc, fails)
  //   a5  角分           the cell's value zero-filled to 2; "00" when unmapped
  //   a6  bank code      the cell's value zero-filled to 7
  //   a18 remark         the cell's text as it is; empty when unmapped
  // Throws Failure naming the row and the cell.
  CollectionItem Item(std::int64_t row) const {
    CollectionItem item;
    item.a1 = Worked(row, kNote, [](std::string text) { return LastCharacters(ReplaceAll(text, "-", ""), 7); });
    item.a2 = Worked(row, kDue, [](std::string text) { return NormalizeDate(text); });
    item.a3 = Worked(row, kPayer, [](std::string text) { return FormatZeroFilled(ReplaceAll(text, "-", ""), 14); });
    item.a4 = Worked(row, kAmount, [](std::string text) {
      std::string raw = ReplaceAll(text, ",", "");
      if (HasBlank(TrimBlanks(raw)) || !BeginsWithPositiveNumber(raw)) return raw;
      if (!ReadNumber(raw)) throw Failure(fail::TypeMismatch, "型態不符合：金額「" + raw + "」不是數字");
      return FormatTruncatedZeroFilled(raw, 12);
    });
    // The cents and the bank code are formatted from the cell's value. An empty
    // cell gives "00" cents (no decimals) but an empty bank code, so that a
    // row without its bank code is listed instead of stored with code 0000000.
    item.a5 = texts_[kCents].empty() ? "00" : ValueFormatted(row, kCents, 2, "00");
    item.a6 = ValueFormatted(row, kBank, 7, "");
    item.a18 = texts_[kRemark].empty() ? "" : Text(row, kRemark);
    return item;
  }

 private:
  std::string CellName(std::int64_t row, Field field) const {
    return RowName(row) + "第 " + std::to_string(*numbers_[field]) + " 欄（" + kFieldNames[field] + "）";
  }

  // The column of a field, or a failure when its text names none.
  std::int64_t Column(std::int64_t row, Field field) const {
    const auto& number = numbers_[field];
    if (!number || *number < 1 || *number > kLastSheetColumn) {
      throw Failure(fail::InvalidArgument, RowName(row) + "：項目" + std::to_string(field + 1) + "（" +
                                               kFieldNames[field] + "）的欄位「" + texts_[field] +
                                               "」不是工作表的欄位");
    }
    return *number;
  }

  std::string Text(std::int64_t row, Field field) const {
    const std::int64_t column = Column(row, field);
    return CellText(sheet_.Cell(row, column), row, column);
  }

  // The cell's text worked by `work`; a failure of the work names the cell.
  template <typename Work>
  std::string Worked(std::int64_t row, Field field, Work work) const {
    std::string text = Text(row, field);
    try {
      return work(std::move(text));
    } catch (const Failure& f) {
      throw Failure(f.number(), CellName(row, field) + "：" + f.description());
    }
  }

  // The cell's value with at least `digits` digits, rounded and zero-filled
  // when it is a number or a text that reads as one, else as its text. A date
  // counts as its serial day number.
  std::string ValueFormatted(std::int64_t row, Field field, int digits, const char* whenEmpty) const {
    const std::int64_t column = Column(row, field);
    CellValue value = sheet_.Cell(row, column);
    if (value.kind == CellValue::Kind::Empty) return whenEmpty;
    value.isDate = false;
    return FormatZeroFilled(CellText(value, row, column), digits);
  }

  const Worksheet& sheet_;
  const ExcelFieldColumns& texts_;
  std::array<std::optional<std::int64_t>, 7> numbers_;
};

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
  std::int64_t row = 0;
  try {
    auto store = CollectionStore::Open(AppPaths{appDir}.database());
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
    if (!RequiredColumnsSet(columns)) return Ended(ExcelImportOutcome::ColumnsMissing);
    if (collectorAccount.empty() || VerifyCollectorAccount(collectorAccount) != kAccountValid) {
      return Ended(ExcelImportOutcome::AccountInvalid);
    }
    const std::string a7 = FormatZeroFilled(collectorAccount, 14);

    const auto sheet = workbook.LoadSheet(sheetName);
    const std::int64_t lastRow = sheet->LastRow();
    const RowReader reader(*sheet, columns);
    if (progress.started) progress.started(lastRow);

    for (row = 1; row <= lastRow; ++row) {
      CollectionItem item = reader.Item(row);
      item.a7 = a7;
      const ItemVerdict verdict = JudgeItem(item, kNoteHeading);
      const ItemClass kind = verdict.kind;
      if (kind == ItemClass::Valid) {
        try {
          store.InsertCollectionItem(item);
        } catch (const Failure& f) {
          throw Failure(f.number(), RowName(row) + "：" + f.description());
        }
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
