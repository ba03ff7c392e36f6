#include "diskette/Bc7Record.h"

#include "common/Cp950.h"
#include "common/Failure.h"
#include "common/NumberText.h"
#include "diskette/Diskette.h"

namespace zivozo {
namespace {

constexpr std::size_t kNoteNumberBytes = kBc7Fields[kBc7Note].width;
constexpr std::size_t kRemarksBytes = kBc7Fields[kBc7Remarks].width;
// Fields 9 to 13: 7 + 20 + 1 + 3 + 7 reserved blanks.
constexpr std::size_t kReservedTailBytes = kBc7Fields[kBc7Remarks].offset - kBc7Fields[kBc7Collector + 1].offset;

// The width of a numeric field.
constexpr std::size_t Width(Bc7FieldIndex field) { return kBc7Fields[field].width; }

// The field a failure is about, and the row that holds it (none for the
// collector account, which comes from the window).
struct FieldOf {
  std::string_view field;
  std::int64_t row = 0;
  std::string_view noteNumber;

  // "第 3 筆（票據號碼 A123456）的金額"; formed only when a failure needs it.
  std::string Subject() const {
    if (row == 0) return std::string(field);
    return "第 " + std::to_string(row) + " 筆（票據號碼 " + std::string(noteNumber) + "）的" + std::string(field);
  }
};

// How a numeric field treats what does not fit its plain zero-filled form.
enum class Overlong { Cut, Refuse };

// The numeric form of `value` for a field of `width` digits. `blankIsZero`
// lets an empty or all-blank value stand for 0.
std::string NumericField(std::string_view value, std::size_t width, Overlong overlong, bool blankIsZero,
                         const FieldOf& of) {
  std::string_view digits = TrimBlanks(value);
  if (digits.empty() && blankIsZero) return std::string(width, '0');
  if (!IsAllDigits(digits)) {
    throw DisketteFailure(DisketteStep::Number, fail::TypeMismatch,
                          of.Subject() + "「" + std::string(value) + "」不是整數");
  }
  std::string filled = FormatZeroFilled(digits, static_cast<int>(width));
  if (filled.size() > width) {
    if (overlong == Overlong::Refuse) {
      throw DisketteFailure(DisketteStep::Number, fail::Overflow,
                            of.Subject() + "「" + std::string(value) + "」超過 " + std::to_string(width) + " 位數");
    }
    filled.resize(width);
  }
  return filled;
}

// The text in code page 950; a character it cannot hold, or a control
// character that would break the fixed record, fails naming the field.
std::string EncodeField(std::string_view text, const FieldOf& of) {
  if (cp950::HasControlCharacter(text)) {
    throw DisketteFailure(DisketteStep::Encoding, fail::NotBig5Text, of.Subject() + "含有控制字元");
  }
  std::string bytes, bad;
  if (!cp950::TryEncode(text, bytes, &bad)) {
    throw DisketteFailure(DisketteStep::Encoding, fail::NotEncodable,
                          of.Subject() + "含有無法以 Big5 (950) 字碼表示的字元「" + bad + "」");
  }
  return bytes;
}

// The whole characters of the code page 950 `bytes` that fit in `width` bytes,
// padded on the right with blanks to exactly `width`. A two-byte character
// that would be split at the end is dropped whole.
std::string FitBytes(std::string_view bytes, std::size_t width) {
  std::size_t end = 0;
  while (end < bytes.size()) {
    std::size_t len = static_cast<unsigned char>(bytes[end]) >= 0x81 && end + 1 < bytes.size() ? 2 : 1;
    if (end + len > width) break;
    end += len;
  }
  std::string out(bytes.substr(0, end));
  out.append(width - end, ' ');
  return out;
}

}  // namespace

std::string Bc7CollectorAccountField(std::string_view collectorAccount) {
  return NumericField(collectorAccount, Width(kBc7Collector), Overlong::Cut, false, FieldOf{"託收人帳號", 0, {}});
}

std::string FormBc7Record(const CollectionItem& item, std::string_view collectorAccount, std::int64_t row) {
  auto of = [&](std::string_view field) { return FieldOf{field, row, item.a1}; };

  std::string remarks = EncodeField(TrimBlanks(item.a18), of("備註"));
  if (remarks.size() > kRemarksBytes) {
    throw DisketteFailure(DisketteStep::Remarks, fail::Overflow,
                          of("備註").Subject() + "「" + item.a18 + "」有 " + std::to_string(remarks.size()) +
                              " 個位元組，超過 20 個位元組");
  }

  std::string record;
  record.reserve(kBc7RecordBytes);
  record += FitBytes(EncodeField(item.a1, of("票據號碼")), kNoteNumberBytes);                              // 1-7
  record += NumericField(item.a2, Width(kBc7Due), Overlong::Cut, false, of("到期日"));                     // 8-14
  record += NumericField(item.a3, Width(kBc7Payer), Overlong::Cut, false, of("付款人帳號"));               // 15-28
  record.append(kBc7Fields[3].width, ' ');                                                                 // 29-35
  record += NumericField(item.a4, Width(kBc7Amount), Overlong::Refuse, false, of("金額"));                 // 36-47
  record += NumericField(item.a5, Width(kBc7Cents), Overlong::Refuse, true, of("角分"));                   // 48-49
  record += NumericField(item.a6, Width(kBc7Bank), Overlong::Cut, false, of("付款行代號"));                // 50-56
  record += NumericField(collectorAccount, Width(kBc7Collector), Overlong::Cut, false, of("託收人帳號"));  // 57-70
  record.append(kReservedTailBytes, ' ');                                                                  // 71-108
  record += FitBytes(remarks, kRemarksBytes);                                                              // 109-128
  return record;
}

}  // namespace zivozo
