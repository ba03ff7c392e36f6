#pragma once
// What an import would do with the first rows of a file under a mapping as
// typed in a settings window, worked out by the import's own reading and
// classification before anything is saved or imported.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/CollectionStore.h"
#include "text/TextLine.h"

namespace zivozo {

// How many rows of a file a preview shows.
inline constexpr std::int64_t kPreviewRowCount = 20;

enum class PreviewClass {
  Stored,    // the import stores the row
  Rejected,  // the import lists the row with the rejected rows, for `reason`
  Skipped,   // neither stored nor listed; `reason` says why
  Stops,     // the import fails at this row and ends: `reason` is its message
};

struct PreviewRow {
  std::int64_t sourceRow = 0;  // the worksheet row or the line of the text file, from 1
  PreviewClass kind = PreviewClass::Stored;
  std::string reason;     // "付款帳號：空白", "標題列", the failure's message; empty for a stored row
  std::string warning;    // for a stored row whose due date names no real day: "到期日：不是有效日期"
  CollectionItem item;    // the fields as the import works them out (a7 empty); empty for Stops
  int failureNumber = 0;  // for Stops: the number of the failure
};

enum class PreviewOutcome {
  Rows,             // `rows` show what the import does with the first rows
  SettingsMissing,  // a field the import needs is not set: it ends before any row with `description`
  Failed,           // the file cannot be read: the import ends before any row with `description`
};

struct MappingPreview {
  PreviewOutcome outcome = PreviewOutcome::Rows;
  std::vector<PreviewRow> rows;  // the first rows in order; a Stops row, if any, is the last
  std::int64_t sourceRows = 0;   // how many rows the import reads: the worksheet's or the file's lines
  int number = 0;                // for Failed: the failure number
  std::string description;       // for SettingsMissing and Failed: the message the import shows
  std::string refusal;           // when "確定" would not save the mapping as typed: the message it shows

  // Marks the preview as ended before any row, with the import's message.
  void EndBeforeRows(PreviewOutcome why, int failureNumber, std::string message) {
    outcome = why;
    number = failureNumber;
    description = std::move(message);
    rows.clear();
  }
};

// "存入", "錯誤", "略過" or "中止".
const char* PreviewClassText(PreviewClass kind);

// A row the import classed, for a preview. A stored row whose due date names
// no real day (a wrong due-date column gives such dates) carries a warning:
// the import stores it, and the check of the diskette will find it.
PreviewRow PreviewRowOf(std::int64_t sourceRow, ClassedItem classed);

// The settings a later import reads once "確定" has saved `boxes` as typed.
// Nothing when they cannot be saved (a character that code page 950 lacks):
// `preview` then ends before any row, and its refusal is the save's failure.
std::optional<std::vector<std::string>> SettingsAsSaved(std::span<const std::string> boxes, MappingPreview& preview);

// The row at which the import fails with failure `number` and shows `message`.
PreviewRow StoppedRow(std::int64_t sourceRow, int number, std::string message);

}  // namespace zivozo
