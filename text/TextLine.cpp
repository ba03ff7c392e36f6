#include "text/TextLine.h"

#include <array>
#include <cmath>
#include <utility>

#include "common/Cp950.h"
#include "common/Failure.h"
#include "common/NumberText.h"
#include "common/TeamProc.h"
#include "text/PositionNumber.h"
#include "text/TextEncoding.h"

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
    throw Failure(fail::TypeMismatch, "型態不符合：擷取位置 " + PositionBoxName(item) + "「" +
                                          texts_[static_cast<std::size_t>(item - 1)] + "」不是數字");
  }
  return *number;
}

std::string_view TextLineCutter::FieldBytes(std::string_view line, int startItem, int endItem) const {
  double start = S(startItem);
  return MidBytes(line, start, S(endItem) - start);
}

std::string_view TextLineCutter::RemarkBytes(std::string_view line) const {
  // The remark is read from one byte before its start position, as stored
  // position files expect; a start position of 1 has no byte before it and
  // is read from byte 1.
  double start = S(13);
  double from = std::nearbyint(start - 1) < 1 && std::nearbyint(start) >= 1 ? 1 : start - 1;
  return MidBytes(line, from, S(14) - start);
}

std::string TextLineCutter::Field(std::string_view line, int startItem, int endItem) const {
  return cp950::Decode(FieldBytes(line, startItem, endItem));
}

namespace {

// The fields of a line as Cut takes them, with their names.
struct NamedBytes {
  const char* name;
  std::string_view bytes;
};

}  // namespace

std::optional<TextLineCutter::Fault> TextLineCutter::ByteFault(std::string_view line) const {
  const std::array<NamedBytes, 7> fields = {{
      {"票據號碼", FieldBytes(line, 1, 4)},
      {"到期日", FieldBytes(line, 2, 5)},
      {"付款帳號", FieldBytes(line, 3, 6)},
      {"金額", FieldBytes(line, 7, 8)},
      {"角分", HasCents() ? FieldBytes(line, 9, 10) : std::string_view()},
      {"付款行代號", FieldBytes(line, 11, 12)},
      {"備註", HasRemark() ? RemarkBytes(line) : std::string_view()},
  }};
  std::optional<Fault> firstCut;
  for (const NamedBytes& f : fields) {
    if (f.bytes.empty()) continue;
    const auto from = static_cast<std::size_t>(f.bytes.data() - line.data());
    auto fault = FieldByteFault(line, from, from + f.bytes.size());
    if (!fault) continue;
    Fault found{{ItemClass::RejectedBytes, f.name, std::move(fault->what)}, fault->cutsCharacter};
    if (!found.cutsCharacter) return found;
    if (!firstCut) firstCut = std::move(found);
  }
  return firstCut;
}

CollectionItem TextLineCutter::Shown(std::string_view line) const {
  CollectionItem item;
  item.a1 = ShownText(FieldBytes(line, 1, 4));
  item.a2 = ShownText(FieldBytes(line, 2, 5));
  item.a3 = ShownText(FieldBytes(line, 3, 6));
  item.a4 = std::string(TrimBlanks(ShownText(FieldBytes(line, 7, 8))));
  item.a5 = HasCents() ? ShownText(FieldBytes(line, 9, 10)) : "00";
  item.a6 = ShownText(FieldBytes(line, 11, 12));
  if (HasRemark()) item.a18 = TrimBlanks(ShownText(RemarkBytes(line)));
  return item;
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

  item.a5 = HasCents() ? FormatZeroFilled(Field(line, 9, 10), 2) : "00";
  item.a6 = FormatZeroFilled(Field(line, 11, 12), 7);
  if (HasRemark()) item.a18 = TrimBlanks(cp950::Decode(RemarkBytes(line)));
  return item;
}

TextLineClass ClassifyTextItem(const CollectionItem& item) { return ClassifyItem(item, "票據號碼"); }

ClassedItem ClassifyTextLine(const TextLineCutter& cutter, std::string_view line) {
  // Blanks and tabs are never part of a Big5 double-byte character, so the raw bytes tell.
  if (line.find_first_not_of(" \t") == std::string_view::npos) return {{}, {ItemClass::Skipped, {}, "空白列"}};
  if (auto fault = cutter.ByteFault(line)) {
    // Positions that cut through the characters of a heading or a total line
    // do no harm: such a line is passed over as before. Any other line with a
    // cut character is rejected, never stored with a broken character.
    if (fault->cutsCharacter) {
      try {
        CollectionItem item = cutter.Cut(line);
        ItemVerdict verdict = JudgeItem(item, "票據號碼");
        if (verdict.kind == ItemClass::Skipped) return {std::move(item), std::move(verdict)};
      } catch (const Failure&) {
        // A field that is no number because of the cut: the line is rejected below.
      }
    }
    return {cutter.Shown(line), std::move(fault->verdict)};
  }
  CollectionItem item = cutter.Cut(line);
  ItemVerdict verdict = JudgeItem(item, "票據號碼");
  return {std::move(item), std::move(verdict)};
}

ItemClass ClassifyItem(const CollectionItem& item, std::string_view noteHeading) {
  return JudgeItem(item, noteHeading).kind;
}

ItemVerdict JudgeItem(const CollectionItem& item, std::string_view noteHeading) {
  // The five fields the classification looks at, trimmed, with the width a
  // stored item has and the word a column heading in that field holds.
  struct Checked {
    const char* name;
    std::string_view text;
    std::size_t width;
    std::string_view heading;
  };
  const std::array<Checked, 5> fields = {{
      {"票據號碼", TrimBlanks(item.a1), 7, noteHeading},
      {"到期日", TrimBlanks(item.a2), 7, "到期日"},
      {"付款帳號", TrimBlanks(item.a3), 14, "帳號"},
      {"金額", TrimBlanks(item.a4), 12, "金額"},
      {"付款行代號", TrimBlanks(item.a6), 7, "代號"},
  }};
  const Checked &note = fields[0], &due = fields[1], &payer = fields[2], &amount = fields[3];

  // A control character (a tab, a line break inside a cell, NUL) has no place
  // in the fixed records of the diskette: such an item is never stored.
  const std::array<std::pair<const char*, const std::string*>, 7> all = {{{"票據號碼", &item.a1},
                                                                          {"到期日", &item.a2},
                                                                          {"付款帳號", &item.a3},
                                                                          {"金額", &item.a4},
                                                                          {"角分", &item.a5},
                                                                          {"付款行代號", &item.a6},
                                                                          {"備註", &item.a18}}};
  for (const auto& [name, text] : all) {
    if (cp950::HasControlCharacter(*text)) return {ItemClass::RejectedBytes, name, "含有控制字元"};
  }

  bool valid = IsPositiveNumber(amount.text);
  for (const Checked& f : fields) valid = valid && LenMbcs(f.text) == f.width && !HasBlank(f.text);
  if (valid) return {ItemClass::Valid, {}, {}};

  // A field that holds its column heading does not make a line rejected.
  for (const Checked& f : fields) {
    if (&f == &amount && f.text.empty()) continue;
    if (HasBlank(f.text) && !Contains(f.text, f.heading)) return {ItemClass::RejectedInnerBlank, f.name, "含有空白"};
  }

  int empty = 0;
  const Checked* emptyField = nullptr;
  for (const Checked& f : fields) {
    if (f.text.empty()) {
      ++empty;
      emptyField = &f;
    }
  }
  if (empty == 1) return {ItemClass::RejectedEmptyField, emptyField->name, "空白"};

  // Heading ("票據號碼") and total ("合計") lines pass without being listed.
  if (!HasBlank(note.text) && !Contains(note.text, "票據") && !Contains(note.text, "合計") && LenMbcs(note.text) < 7 &&
      !note.text.empty() && !due.text.empty() && !payer.text.empty()) {
    return {ItemClass::RejectedShortNote, note.name, "不足 7 位"};
  }

  // Skipped: say what the row is, or what keeps it from being stored.
  if (empty == static_cast<int>(fields.size())) return {ItemClass::Skipped, {}, "空白列"};
  if (Contains(note.text, "合計")) return {ItemClass::Skipped, {}, "合計列"};
  for (const Checked& f : fields) {
    if (Contains(f.text, f.heading)) return {ItemClass::Skipped, {}, "標題列"};
  }
  if (empty > 1) return {ItemClass::Skipped, {}, "有 " + std::to_string(empty) + " 個欄位空白"};
  for (const Checked& f : fields) {
    if (&f == &amount && !ReadNumber(f.text)) return {ItemClass::Skipped, f.name, "不是數字"};
    // An amount of 0 or below, however many digits it is written with.
    if (&f == &amount && !IsPositiveNumber(f.text)) return {ItemClass::Skipped, f.name, "不大於 0"};
    if (LenMbcs(f.text) != f.width || HasBlank(f.text)) {
      return {ItemClass::Skipped, f.name, "不是 " + std::to_string(f.width) + " 位"};
    }
  }
  return {ItemClass::Skipped, amount.name, "不大於 0"};
}

std::string RejectedRowLine(std::int64_t number, const CollectionItem& item) {
  return std::to_string(number) + "." + item.a1 + " " + item.a2 + " " + item.a3 + " " + item.a4 + " " + item.a5 + " " +
         item.a6 + "\r\n";
}

}  // namespace zivozo
