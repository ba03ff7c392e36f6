#pragma once
// The rows an import rejected, each with the field and the rule it broke, and
// their CSV file for a spreadsheet.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/CollectionStore.h"

namespace zivozo {

// One rejected row, beside its line of the rejected-rows text.
struct RejectedRow {
  std::int64_t number = 0;     // its running number, the "N." of its rejected-rows line
  std::int64_t sourceRow = 0;  // the input line of a text file, or the worksheet row
  std::string field;           // the field that broke the rule ("付款帳號")
  std::string reason;          // field and rule ("付款帳號：空白")
  CollectionItem item;         // the row's fields as the import worked them out
};

// Where the rejected rows came from: the line of a text file or the row of a worksheet.
enum class RejectedSource { TextLine, WorksheetRow };

// "第 12 行　付款帳號：空白" (a text file) or "第 12 列　付款帳號：空白" (a worksheet).
std::string RejectedRowNote(const RejectedRow& row, RejectedSource source);

// RejectedRowNote of every row, in order.
std::vector<std::string> RejectedRowNotes(const std::vector<RejectedRow>& rows, RejectedSource source);

// The rows as CSV in UTF-8 with a byte order mark, CR LF line ends, every
// value in double quotes (a quote doubled). A heading line, then one line per
// row: the input line (行號) or worksheet row (列號), the note number, the
// field, the reason, then the row's due date, payer account, amount, 角分,
// bank code and remarks, and last the running number of the error window.
std::string RejectedRowsCsv(const std::vector<RejectedRow>& rows, RejectedSource source);

// Writes RejectedRowsCsv whole and safely to `path`: a failed write leaves an
// earlier file as it was. Throws Failure.
void WriteRejectedRowsCsv(const std::filesystem::path& path, const std::vector<RejectedRow>& rows,
                          RejectedSource source);

}  // namespace zivozo
