#include "text/TextLine.h"

#include <cmath>

#include "common/Cp950.h"
#include "common/Failure.h"
#include "common/NumberText.h"
#include "common/TeamProc.h"
#include "text/PositionNumber.h"

namespace zivozo {
namespace {

bool HasBlank(std::string_view text) { return text.find(' ') != std::string_view::npos; }

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool IsPositiveNumber(std::string_view text) {
  auto n = ReadNumber(text);
  return n && !n->negative && (!n->whole.empty() || n->fraction.find_first_not_of('0') != std::string::npos);
}

}  // namespace

TextLineCutter::TextLineCutter(const TextFieldPositions& positions) : texts_(positions) {
  for (std::size_t i = 0; i < texts_.size(); ++i) numbers_[i] = PositionNumber(texts_[i]);
}

double TextLineCutter::S(int item) const {
  const auto& number = numbers_[static_cast<std::size_t>(item - 1)];
  if (!number) {
    throw Failure(fail::TypeMismatch, "型態不符合：擷取位置 項目" + std::to_string(item) + "「" +
                                          texts_[static_cast<std::size_t>(item - 1)] + "」不是數字");
  }
  return *number;
}

std::string TextLineCutter::Field(std::string_view line, int startItem, int endItem) const {
  double start = S(startItem);
  return cp950::Decode(MidBytes(line, start, S(endItem) - start));
}

CollectionItem TextLineCutter::Cut(std::string_view line) const {
  CollectionItem item;
  item.a1 = FormatZeroFilled(Field(line, 1, 4), 7);
  item.a2 = NormalizeDate(Field(line, 2, 5));
  item.a3 = FormatZeroFilled(Field(line, 3, 6), 14);

  std::string amount(TrimBlanks(Field(line, 7, 8)));
  if (HasBlank(amount)) {
    item.a4 = amount;
  } else if (ReadNumber(amount)) {
    item.a4 = FormatTruncatedZeroFilled(amount, 12);
  } else {
    throw Failure(fail::TypeMismatch, "型態不符合：金額「" + amount + "」不是數字");
  }

  item.a5 = texts_[8].empty() || texts_[9].empty() ? "00" : FormatZeroFilled(Field(line, 9, 10), 2);
  item.a6 = FormatZeroFilled(Field(line, 11, 12), 7);

  if (!texts_[12].empty() && !texts_[13].empty()) {
    // The remark is read from one byte before its start position, as stored
    // position files expect; a start position of 1 has no byte before it and
    // is read from byte 1.
    double start = S(13);
    double from = std::nearbyint(start - 1) < 1 && std::nearbyint(start) >= 1 ? 1 : start - 1;
    item.a18 = TrimBlanks(cp950::Decode(MidBytes(line, from, S(14) - start)));
  }
  return item;
}

TextLineClass ClassifyTextItem(const CollectionItem& item) { return ClassifyItem(item, "票據號碼"); }

ItemClass ClassifyItem(const CollectionItem& item, std::string_view noteHeading) {
  std::string_view note = TrimBlanks(item.a1), due = TrimBlanks(item.a2), payer = TrimBlanks(item.a3),
                   amount = TrimBlanks(item.a4), bank = TrimBlanks(item.a6);

  if (LenMbcs(note) == 7 && LenMbcs(due) == 7 && LenMbcs(payer) == 14 && LenMbcs(amount) == 12 && LenMbcs(bank) == 7 &&
      !HasBlank(note) && !HasBlank(due) && !HasBlank(payer) && !HasBlank(amount) && !HasBlank(bank) &&
      IsPositiveNumber(amount)) {
    return ItemClass::Valid;
  }

  // A field that holds its column heading does not make a line rejected.
  auto blankNotHeading = [](std::string_view text, std::string_view heading) {
    return HasBlank(text) && !Contains(text, heading);
  };
  if (blankNotHeading(note, noteHeading) || blankNotHeading(due, "到期日") || blankNotHeading(payer, "帳號") ||
      (!amount.empty() && blankNotHeading(amount, "金額")) || blankNotHeading(bank, "代號")) {
    return ItemClass::RejectedInnerBlank;
  }

  int empty = note.empty() + due.empty() + payer.empty() + amount.empty() + bank.empty();
  if (empty == 1) return ItemClass::RejectedEmptyField;

  // Heading ("票據號碼") and total ("合計") lines pass without being listed.
  if (!HasBlank(note) && !Contains(note, "票據") && !Contains(note, "合計") && LenMbcs(note) < 7 && !note.empty() &&
      !due.empty() && !payer.empty()) {
    return ItemClass::RejectedShortNote;
  }
  return ItemClass::Skipped;
}

std::string RejectedRowLine(std::int64_t number, const CollectionItem& item) {
  return std::to_string(number) + "." + item.a1 + " " + item.a2 + " " + item.a3 + " " + item.a4 + " " + item.a5 + " " +
         item.a6 + "\r\n";
}

}  // namespace zivozo
