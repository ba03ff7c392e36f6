#pragma once
// One line of a fixed-position text file: its fields cut by the extraction
// positions, and what the import does with the item they make.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/CollectionStore.h"
#include "text/TextPositions.h"

namespace zivozo {

enum class TextLineClass {
  Valid,               // stored
  RejectedInnerBlank,  // a field holds a blank inside, and not its heading word
  RejectedEmptyField,  // exactly one of the five checked fields is empty
  RejectedShortNote,   // a note number shorter than 7 bytes (not a heading or total)
  RejectedBytes,       // a field holds a control character, or bytes that are no Big5 text
  Skipped,             // neither stored nor listed (headings, totals, amount 0, ...)
};

// What an import does with an item, whichever path it came from.
using ItemClass = TextLineClass;

// What an import does with an item, and why: for an item not stored, the
// field and the rule it broke.
struct ItemVerdict {
  ItemClass kind = ItemClass::Valid;
  std::string field;  // "付款帳號"; empty when the rule is about the whole row
  std::string rule;   // "空白"

  // "付款帳號：空白", or the rule alone when no field is named; empty for a stored item.
  std::string Reason() const { return field.empty() ? rule : field + "：" + rule; }
};

// Cuts lines by the fourteen position texts. Every cut works on the line's
// code page 950 bytes and decodes only the bytes it took, so a field boundary
// always falls on the byte the positions name.
class TextLineCutter {
 public:
  explicit TextLineCutter(const TextFieldPositions& positions);

  // The item of one line (its code page 950 bytes, without line end); a7 is
  // left empty for the caller. Fields, with S(k) the number item k reads as:
  //   a1  note number   bytes S(1)..S(4)-1, zero-filled to 7 when a number
  //   a2  due date      bytes S(2)..S(5)-1, normalised to YYYMMDD
  //   a3  payer account bytes S(3)..S(6)-1, zero-filled to 14 when a number
  //   a4  amount        bytes S(7)..S(8)-1 trimmed; without an inner blank its
  //                     whole-number part zero-filled to 12, else as it is
  //   a5  角分          bytes S(9)..S(10)-1 zero-filled to 2; "00" when item 9
  //                     or 10 is empty
  //   a6  bank code     bytes S(11)..S(12)-1, zero-filled to 7 when a number
  //   a18 remark        bytes S(13)-1..S(14)-2 trimmed (one byte before the
  //                     start position, byte 1 for a start of 1); empty when
  //                     item 13 or 14 is empty
  // Throws Failure: 13 when a position needed is no number or the amount area
  // (without inner blank) is no number; 5 for a start below 1 or a negative
  // length; the date's failures from NormalizeDate.
  CollectionItem Cut(std::string_view line) const;

  // What keeps a line's fields from being code page 950 text (see
  // FieldByteFault): the first field, in the order of Cut, that holds a broken
  // byte or a control character, else the first whose edge cuts a double-byte
  // character; its name and what is wrong as the verdict of a rejected line.
  // Nothing when every field is sound. Throws as Cut does for the positions.
  struct Fault {
    ItemVerdict verdict;
    bool cutsCharacter = false;  // only field edges are wrong; the line's bytes are sound
  };
  std::optional<Fault> ByteFault(std::string_view line) const;

  // The fields of a line that ByteFault refuses, cut as Cut does but neither
  // formatted nor read as numbers, with every broken byte and control
  // character shown as U+FFFD.
  CollectionItem Shown(std::string_view line) const;

 private:
  double S(int item) const;
  std::string_view FieldBytes(std::string_view line, int startItem, int endItem) const;
  std::string_view RemarkBytes(std::string_view line) const;
  std::string Field(std::string_view line, int startItem, int endItem) const;
  bool HasCents() const { return !texts_[8].empty() && !texts_[9].empty(); }
  bool HasRemark() const { return !texts_[12].empty() && !texts_[13].empty(); }

  TextFieldPositions texts_;
  std::array<std::optional<double>, 14> numbers_;
};

// Classifies an item by its note number, due date, payer account, amount and
// bank code, trimmed and counted in code page 950 bytes. A note number holding
// a blank is taken for the column heading, and does not reject the item, when
// it contains `noteHeading` (the text file's heading is "票據號碼", the
// worksheet's "票據"). Rejected items name the first field, in that order,
// that breaks the rule that rejects them: "含有控制字元" (before any other
// rule: such a field never goes to the diskette), "含有空白", "空白" (the one
// empty field), "不足 7 位" (the note number). Skipped items say why they were
// passed over: "空白列", "標題列", "合計列", "有 N 個欄位空白", or the first
// field that a stored item could not have ("金額：不大於 0", "付款帳號：不是 14 位").
ItemVerdict JudgeItem(const CollectionItem& item, std::string_view noteHeading);

// JudgeItem's class alone.
ItemClass ClassifyItem(const CollectionItem& item, std::string_view noteHeading);

// The text path's classification: ClassifyItem with the heading "票據號碼".
TextLineClass ClassifyTextItem(const CollectionItem& item);

inline bool IsRejected(TextLineClass c) { return c != TextLineClass::Valid && c != TextLineClass::Skipped; }

// An item as an import worked it out, and what the import does with it.
struct ClassedItem {
  CollectionItem item;
  ItemVerdict verdict;
};

// Calls `each(line, number)` with every line of the code page 950 `bytes` and
// its 1-based number. CR LF, CR alone and LF alone each end a line; text after
// the last line end is a line of its own, a line end at the very end starts none.
template <typename Each>
void ForEachTextLine(std::string_view bytes, Each&& each) {
  std::size_t pos = 0;
  std::int64_t number = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    each(line, ++number);
  }
}

// One line as the text import takes it: a line of blanks only is no note and
// is skipped ("空白列") without being cut; a line with a field of broken bytes
// or control characters is rejected (ByteFault) and shown as it is, and so is
// a line whose field edges cut a double-byte character unless the rules would
// pass it over anyway (a heading, a total); any other line is cut and judged
// by the text path's rules. a7 is left empty. Throws what Cut throws.
ClassedItem ClassifyTextLine(const TextLineCutter& cutter, std::string_view line);

// The line of the rejected-rows text: "N." then note number, due date, payer
// account, amount, 角分 and bank code as worked out, separated by blanks, CR LF.
std::string RejectedRowLine(std::int64_t number, const CollectionItem& item);

}  // namespace zivozo
