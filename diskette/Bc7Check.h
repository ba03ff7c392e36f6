#pragma once
// Reading back a BC7 file and checking every record against the record layout
// of Bc7Record.h, as the bank's reader will: the length and line end of each
// line, the digits of the numeric fields, a real due date, a positive amount,
// the collector account's control digit, blank reserved fields and remarks in
// valid code page 950.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/CollectionStore.h"

namespace zivozo {

// One fault: the record (1-based line of the file; 0 for the file as a whole),
// the field ("金額", or "行尾" for the line end, "長度" for the record's length)
// with its bytes, and what is wrong, with the value found.
struct Bc7Fault {
  std::int64_t record = 0;
  std::string field;    // "金額"
  std::string bytes;    // "36-47"; empty for the length, the line end and the file
  std::string problem;  // "不是數字「00000000A500」"
};

struct Bc7Totals {
  std::int64_t records = 0;
  // The exact sum of the whole units of every record's amount (its leading
  // digits), the total the detail list shows.
  std::int64_t amountUnits = 0;
  std::vector<std::string> collectorAccounts;  // field 8 as found, distinct, in order of first use
  std::string earliestDue, latestDue;          // among the real due dates; empty when there is none
};

struct Bc7CheckResult {
  std::vector<Bc7Fault> faults;
  Bc7Totals totals;
  // Every record read back as an item: a1 the note number without trailing
  // blanks, a2 the due date, a3 the payer account, a4 the amount, a5 the 角分,
  // a6 the bank code, a7 the collector account field, a18 the remarks without
  // trailing blanks. A short record is read as if padded with blanks.
  std::vector<CollectionItem> items;

  bool sound() const { return faults.empty(); }
};

// Checks the bytes of a BC7 file. A file without any record is a fault of the
// file (record 0). Never throws for bad content. Without `keepItems` the
// result's items stay empty, so a large file is checked without holding its
// records a second time.
Bc7CheckResult CheckBc7(std::string_view bytes, bool keepItems = true);

// Checks the file at `path`. Throws Failure when it cannot be read.
Bc7CheckResult CheckBc7File(const std::filesystem::path& path, bool keepItems = true);

// "第 3 筆 金額（第 36-47 位元組）：不是數字「00000000A500」"; a fault of the
// file as a whole reads "檔案：…".
std::string Bc7FaultLine(const Bc7Fault& fault);

// The closing lines of a check: the record count, the amount total as the
// detail list shows it ("4,000"), the collector account(s), the earliest and
// latest due date, and the verdict.
std::vector<std::string> Bc7TotalsLines(const Bc7CheckResult& result);

}  // namespace zivozo
