#pragma once
// One line of the diskette file BC7: the fixed 128-byte record (code page 950)
// of one collection item, as the bank's reader expects it.
//
// | #  | Bytes   | Width | Content                      | Form                                         |
// |----|---------|-------|------------------------------|----------------------------------------------|
// | 1  | 1-7     | 7     | note number a1               | text, cut or padded to 7 bytes               |
// | 2  | 8-14    | 7     | due date a2 (YYYMMDD)        | whole number, zero-filled                    |
// | 3  | 15-28   | 14    | payer account a3             | whole number, zero-filled, cut to 14         |
// | 4  | 29-35   | 7     | reserved                     | blanks                                       |
// | 5  | 36-47   | 12    | amount a4, whole units       | whole number, zero-filled; more digits fail  |
// | 6  | 48-49   | 2     | 角分 a5                      | whole number, zero-filled; blank gives 00    |
// | 7  | 50-56   | 7     | paying bank code a6          | whole number, zero-filled, cut to 7          |
// | 8  | 57-70   | 14    | collector account (Text1)    | whole number, zero-filled                    |
// | 9  | 71-77   | 7     | reserved                     | blanks                                       |
// | 10 | 78-97   | 20    | reserved                     | blanks                                       |
// | 11 | 98      | 1     | reserved                     | blank                                        |
// | 12 | 99-101  | 3     | reserved                     | blanks                                       |
// | 13 | 102-108 | 7     | reserved                     | blanks                                       |
// | 14 | 109-128 | 20    | remarks a18                  | trimmed, padded to 20 bytes; longer fails    |
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/CollectionStore.h"

namespace zivozo {

inline constexpr std::size_t kBc7RecordBytes = 128;

// What a field of the record holds: a text (blank-padded), a zero-filled
// whole number, or blanks only.
enum class Bc7FieldKind { Text, Number, Reserved };

struct Bc7Field {
  std::string_view name;  // as messages name it
  std::size_t offset;     // 0-based byte offset in the record
  std::size_t width;      // bytes
  Bc7FieldKind kind;

  // "36-47", or "98" for a field of one byte: the 1-based bytes it takes.
  std::string Bytes() const {
    std::string first = std::to_string(offset + 1);
    return width == 1 ? first : first + "-" + std::to_string(offset + width);
  }
};

// The fourteen fields in record order (the table above).
inline constexpr std::array<Bc7Field, 14> kBc7Fields = {{
    {"票據號碼", 0, 7, Bc7FieldKind::Text},
    {"到期日", 7, 7, Bc7FieldKind::Number},
    {"付款帳號", 14, 14, Bc7FieldKind::Number},
    {"保留欄", 28, 7, Bc7FieldKind::Reserved},
    {"金額", 35, 12, Bc7FieldKind::Number},
    {"角分", 47, 2, Bc7FieldKind::Number},
    {"付款行代號", 49, 7, Bc7FieldKind::Number},
    {"託收人帳號", 56, 14, Bc7FieldKind::Number},
    {"保留欄", 70, 7, Bc7FieldKind::Reserved},
    {"保留欄", 77, 20, Bc7FieldKind::Reserved},
    {"保留欄", 97, 1, Bc7FieldKind::Reserved},
    {"保留欄", 98, 3, Bc7FieldKind::Reserved},
    {"保留欄", 101, 7, Bc7FieldKind::Reserved},
    {"備註", 108, 20, Bc7FieldKind::Text},
}};

// Indexes into kBc7Fields of the fields that carry data.
enum Bc7FieldIndex : std::size_t {
  kBc7Note = 0,
  kBc7Due = 1,
  kBc7Payer = 2,
  kBc7Amount = 4,
  kBc7Cents = 5,
  kBc7Bank = 6,
  kBc7Collector = 7,
  kBc7Remarks = 13,
};

static_assert(kBc7Fields.back().offset + kBc7Fields.back().width == kBc7RecordBytes);

// The record of `item` in code page 950 bytes, exactly kBc7RecordBytes long,
// without its line end. `collectorAccount` is the text of the window's account
// box; `row` is the item's 1-based place, named in failures.
//
// A numeric field must hold digits only (blanks around them are ignored); its
// number is zero-filled on the left to the field's width, and a longer number
// keeps its leading digits (a 15-digit payer account loses its last digit).
// The amount and the 角分 are never cut: a number too long for them fails.
//
// Throws DisketteFailure: Number for a numeric field that is not a whole number
// (or an amount or 角分 too long for its field), Remarks for remarks longer than
// 20 bytes, Encoding for a character code page 950 cannot hold; each names the
// row, its note number and the field.
std::string FormBc7Record(const CollectionItem& item, std::string_view collectorAccount, std::int64_t row);

// Field 8 of the record: the collector account as a 14-digit zero-filled number.
// Throws DisketteFailure(Number) when the account is not a whole number.
std::string Bc7CollectorAccountField(std::string_view collectorAccount);

}  // namespace zivozo
