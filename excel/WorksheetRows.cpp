#include "excel/WorksheetRows.h"

#include <string_view>

#include "common/Failure.h"
#include "common/NumberText.h"
#include "common/TeamProc.h"
#include "excel/Workbook.h"

namespace zivozo {
namespace {

// The last column a worksheet has (XFD).
constexpr std::int64_t kLastSheetColumn = 16384;

// Index 0..6: the fields of items 項目1..項目7, named as the mapping window labels them.
constexpr const auto& kFieldNames = kExcelFieldLabels;
enum Field : std::size_t { kNote, kDue, kPayer, kAmount, kCents, kBank, kRemark };

// A worksheet note number that holds a blank is its column heading when it
// contains this word.
constexpr const char* kNoteHeading = "票據";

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

}  // namespace

std::string WorksheetRowName(std::int64_t row) { return "第 " + std::to_string(row) + " 列"; }

WorksheetRowReader::WorksheetRowReader(const Worksheet& sheet, const ExcelFieldColumns& texts)
    : sheet_(sheet), texts_(texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) numbers_[i] = ExcelColumnNumber(texts[i]);
}

CollectionItem WorksheetRowReader::Item(std::int64_t row) const {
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

std::string WorksheetRowReader::CellName(std::int64_t row, std::size_t field) const {
  return WorksheetRowName(row) + "第 " + std::to_string(*numbers_[field]) + " 欄（" + kFieldNames[field] + "）";
}

// The column of a field, or a failure when its text names none.
std::int64_t WorksheetRowReader::Column(std::int64_t row, std::size_t field) const {
  const auto& number = numbers_[field];
  if (!number || *number < 1 || *number > kLastSheetColumn) {
    throw Failure(fail::InvalidArgument, WorksheetRowName(row) + "：" + kFieldNames[field] + "的" +
                                             kExcelColumnHeading + "「" + texts_[field] + "」不是工作表的欄位");
  }
  return *number;
}

std::string WorksheetRowReader::Text(std::int64_t row, std::size_t field) const {
  const std::int64_t column = Column(row, field);
  return CellText(sheet_.Cell(row, column), row, column);
}

// The cell's text worked by `work`; a failure of the work names the cell.
template <typename Work>
std::string WorksheetRowReader::Worked(std::int64_t row, std::size_t field, Work work) const {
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
std::string WorksheetRowReader::ValueFormatted(std::int64_t row, std::size_t field, int digits,
                                               const char* whenEmpty) const {
  const std::int64_t column = Column(row, field);
  CellValue value = sheet_.Cell(row, column);
  if (value.kind == CellValue::Kind::Empty) return whenEmpty;
  value.isDate = false;
  return FormatZeroFilled(CellText(value, row, column), digits);
}

ClassedItem ClassifyWorksheetRow(const WorksheetRowReader& reader, std::int64_t row) {
  CollectionItem item = reader.Item(row);
  ItemVerdict verdict = JudgeItem(item, kNoteHeading);
  return {std::move(item), std::move(verdict)};
}

}  // namespace zivozo
