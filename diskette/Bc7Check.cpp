/*
 * Reads back a BC7 file line by line. CheckBc7 splits the bytes at LF and checks each line's end
 * itself. It then hands the line to a RecordChecker, which walks kBc7Fields, appends faults to the
 * shared result and decodes the line into a CollectionItem. Each item, faulty or not, is added to
 * the running totals and kept on request. Bc7FaultLine and Bc7TotalsLines then turn the result
 * into report lines. Faults are collected, never thrown, so one pass reports every problem found.
 */
#include "diskette/Bc7Check.h"

#include <algorithm>

#include "common/Cp950.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "common/TeamProc.h"
#include "diskette/Bc7Record.h"
#include "diskette/DetailList.h"

namespace zivozo {
namespace {

// Digits of the collector account that the program writes: 11, zero-filled to 14.
constexpr std::size_t kAccountDigits = 11;

std::string Shown(std::string_view bytes) { return "「" + cp950::Decode(bytes) + "」"; }

// An empty or all-blank text becomes empty: find_last_not_of gives npos, and npos + 1 wraps to 0.
std::string RightTrimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Always two uppercase digits, so byte 10 gives "0x0A".
std::string Hex(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

// Checks one record (its bytes without line end) and reads it back as an item.
class RecordChecker {
 public:
  // Holds a view of the record and a reference to the fault list, both of which must outlive the
  // checker; CheckBc7 uses it within one statement.
  RecordChecker(std::int64_t number, std::string_view record, std::vector<Bc7Fault>& faults)
      : number_(number), record_(record), faults_(faults) {}

  CollectionItem Check() {
    // A wrong length is reported once, then every field that still fits is checked, so a short
    // record shows its length fault plus faults of its complete fields.
    if (record_.size() != kBc7RecordBytes) {
      Fault("長度", "", "有 " + std::to_string(record_.size()) + " 個位元組，應為 128 個");
    }
    for (std::size_t i = 0; i < kBc7Fields.size(); ++i) {
      const Bc7Field& field = kBc7Fields[i];
      // A field cut off by a short record is named by the length fault alone.
      if (field.offset + field.width > record_.size()) continue;
      const std::string_view value = record_.substr(field.offset, field.width);
      switch (field.kind) {
        case Bc7FieldKind::Reserved:
          if (value.find_first_not_of(' ') != std::string_view::npos) Fault(field, "不是空白" + Shown(value));
          break;
        case Bc7FieldKind::Text:
          // Only the note number gets the blank rules; the remarks get the encoding and
          // control-character checks alone.
          CheckText(field, value, i == kBc7Note);
          break;
        case Bc7FieldKind::Number:
          // A number field with a non-digit gets only that fault; field-specific checks run on
          // all-digit values.
          if (!IsAllDigits(value)) {
            Fault(field, "不是數字" + Shown(value));
          } else {
            CheckNumber(static_cast<Bc7FieldIndex>(i), value);
          }
          break;
      }
    }
    return Item();
  }

 private:
  void Fault(std::string field, std::string bytes, std::string problem) {
    faults_.push_back({number_, std::move(field), std::move(bytes), std::move(problem)});
  }
  void Fault(const Bc7Field& field, std::string problem) {
    Fault(std::string(field.name), field.Bytes(), std::move(problem));
  }

  void CheckText(const Bc7Field& field, std::string_view value, bool noteNumber) {
    const std::size_t bad = cp950::FirstInvalidByte(value);
    if (bad != std::string_view::npos) {
      // The place is 1-based within the record, not the field: a bad byte at index 3 of the
      // remarks (offset 108) is reported as byte 112.
      Fault(field, "不是有效的 Big5 (950) 字碼（第 " + std::to_string(field.offset + bad + 1) + " 位元組 " +
                       Hex(static_cast<unsigned char>(value[bad])) + "）");
      return;
    }
    // Each text check stops at its first problem, so a field yields at most one fault.
    for (unsigned char c : value) {
      if (c < 0x20 || c == 0x7F) {
        Fault(field, "含有控制字元 " + Hex(c));
        return;
      }
    }
    if (!noteNumber) return;
    // An all-blank note number gives "空白". A blank anywhere among other bytes, trailing padding
    // included, gives "含有空白".
    if (value.find_first_not_of(' ') == std::string_view::npos) {
      Fault(field, "空白");
    } else if (value.find(' ') != std::string_view::npos) {
      Fault(field, "含有空白" + Shown(value));
    }
  }

  void CheckNumber(Bc7FieldIndex index, std::string_view digits) {
    const Bc7Field& field = kBc7Fields[index];
    switch (index) {
      case kBc7Due:
        if (!IsRealRocDate(digits)) Fault(field, "不是有效日期" + Shown(digits));
        break;
      case kBc7Amount:
        if (digits.find_first_not_of('0') == std::string_view::npos) Fault(field, "為 0");
        break;
      case kBc7Collector: {
        // The field is 14 digits here, being checked only when whole, so leading is its first 3
        // digits and account its last 11. For example, "00012345678901" goes to
        // VerifyCollectorAccount as "12345678901".
        const std::string_view leading = digits.substr(0, digits.size() - kAccountDigits);
        const std::string_view account = digits.substr(leading.size());
        if (leading.find_first_not_of('0') != std::string_view::npos) {
          Fault(field, "超過 11 位數" + Shown(digits));
        } else if (VerifyCollectorAccount(account) != kAccountValid) {
          Fault(field, "檢查碼不符" + Shown(digits));
        }
        break;
      }
      default:
        break;
    }
  }

  std::string FieldText(Bc7FieldIndex index) const {
    const Bc7Field& field = kBc7Fields[index];
    // A field cut by a short record yields what is left of it; a field starting past the end
    // yields the empty text.
    if (field.offset >= record_.size()) return {};
    return cp950::Decode(record_.substr(field.offset, std::min(field.width, record_.size() - field.offset)));
  }

  CollectionItem Item() const {
    CollectionItem item;
    item.a1 = RightTrimmed(FieldText(kBc7Note));
    item.a2 = FieldText(kBc7Due);
    item.a3 = FieldText(kBc7Payer);
    item.a4 = FieldText(kBc7Amount);
    item.a5 = FieldText(kBc7Cents);
    item.a6 = FieldText(kBc7Bank);
    item.a7 = FieldText(kBc7Collector);
    item.a18 = RightTrimmed(FieldText(kBc7Remarks));
    return item;
  }

  std::int64_t number_;
  std::string_view record_;
  std::vector<Bc7Fault>& faults_;
};

void AddToTotals(Bc7Totals& totals, const CollectionItem& item) {
  ++totals.records;
  totals.amountUnits += AmountUnits(item.a4);
  // Accounts are found by linear search and kept in order of first appearance.
  if (std::find(totals.collectorAccounts.begin(), totals.collectorAccounts.end(), item.a7) ==
      totals.collectorAccounts.end()) {
    totals.collectorAccounts.push_back(item.a7);
  }
  // Only real dates enter the range. Being seven digits each, they compare as strings in date
  // order: "0991231" < "1000101".
  if (IsRealRocDate(item.a2)) {
    if (totals.earliestDue.empty() || item.a2 < totals.earliestDue) totals.earliestDue = item.a2;
    if (totals.latestDue.empty() || item.a2 > totals.latestDue) totals.latestDue = item.a2;
  }
}

}  // namespace

Bc7CheckResult CheckBc7(std::string_view bytes, bool keepItems) {
  Bc7CheckResult result;
  std::size_t pos = 0;
  std::int64_t number = 0;
  // A trailing LF ends the last record without starting another, since the loop stops once pos
  // reaches the end.
  while (pos < bytes.size()) {
    ++number;
    std::size_t end = bytes.find('\n', pos);
    std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? bytes.size() : end + 1;
    const bool endsInCr = !line.empty() && line.back() == '\r';
    if (endsInCr) line.remove_suffix(1);
    // A last line without LF gives "缺少 LF" if it ends in CR, else "缺少 CR LF". An LF without CR
    // gives "只有 LF，缺少 CR". The CR is already stripped before the length check.
    if (end == std::string_view::npos || !endsInCr) {
      result.faults.push_back(
          {number, "行尾", "",
           end == std::string_view::npos ? (endsInCr ? "缺少 LF" : "缺少 CR LF") : "只有 LF，缺少 CR"});
    }
    // Every line becomes an item and counts in the totals, faulty or not.
    CollectionItem item = RecordChecker(number, line, result.faults).Check();
    AddToTotals(result.totals, item);
    if (keepItems) result.items.push_back(std::move(item));
  }
  // Only an empty input leaves number at 0.
  if (number == 0) result.faults.push_back({0, "檔案", "", "沒有任何一筆記錄"});
  return result;
}

Bc7CheckResult CheckBc7File(const std::filesystem::path& path, bool keepItems) {
  return CheckBc7(ReadWholeFile(path), keepItems);
}

std::string Bc7FaultLine(const Bc7Fault& fault) {
  // A file-level fault (record 0) has no record prefix, e.g. "檔案：沒有任何一筆記錄".
  std::string line = fault.record == 0 ? std::string() : "第 " + std::to_string(fault.record) + " 筆 ";
  line += fault.field;
  if (!fault.bytes.empty()) line += "（第 " + fault.bytes + " 位元組）";
  return line + "：" + fault.problem;
}

std::vector<std::string> Bc7TotalsLines(const Bc7CheckResult& result) {
  const Bc7Totals& totals = result.totals;
  std::string accounts;
  for (const std::string& account : totals.collectorAccounts) {
    if (!accounts.empty()) accounts += "、";
    accounts += account;
  }
  // An empty account list and absent due dates show as "（無）".
  auto orNone = [](const std::string& text) { return text.empty() ? std::string("（無）") : text; };
  return {
      "總筆數：" + std::to_string(totals.records),
      "總金額：" + GroupThousands(totals.amountUnits),
      "託收人帳號：" + orNone(accounts),
      "最早到期日：" + orNone(totals.earliestDue),
      "最晚到期日：" + orNone(totals.latestDue),
      result.sound() ? std::string("檢查結果：每一筆都正確")
                     : "檢查結果：發現 " + std::to_string(result.faults.size()) + " 個錯誤",
  };
}

}  // namespace zivozo
