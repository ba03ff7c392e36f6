/*
 * Turns the import's own classification of a row into a preview row, and gives the label text for
 * each preview class. PreviewRowOf maps the verdict's kind onto a preview class and adds a
 * due-date warning. StoppedRow builds the final row for a failure. SettingsAsSaved runs the real
 * save conversion, and on Failure ends the preview before any row, with the save's message as its
 * refusal.
 */
#include "text/MappingPreview.h"

#include "common/Failure.h"
#include "common/ItemSettings.h"
#include "common/TeamProc.h"

namespace zivozo {

const char* PreviewClassText(PreviewClass kind) {
  switch (kind) {
    case PreviewClass::Stored:
      return "存入";
    case PreviewClass::Rejected:
      return "錯誤";
    case PreviewClass::Skipped:
      return "略過";
    case PreviewClass::Stops:
      break;
  }
  // Stops, and any value outside the enum, fall through to the stop label.
  return "中止";
}

PreviewRow PreviewRowOf(std::int64_t sourceRow, ClassedItem classed) {
  const ItemClass kind = classed.verdict.kind;
  PreviewRow row;
  row.sourceRow = sourceRow;
  // Valid becomes Stored, any kind IsRejected accepts becomes Rejected, and every other kind,
  // Skipped included, becomes Skipped.
  row.kind = kind == ItemClass::Valid ? PreviewClass::Stored
             : IsRejected(kind)       ? PreviewClass::Rejected
                                      : PreviewClass::Skipped;
  row.reason = classed.verdict.Reason();
  // a2 is read here, before the item is moved out on the next line.
  if (row.kind == PreviewClass::Stored && !IsRealRocDate(classed.item.a2)) row.warning = "到期日：不是有效日期";
  row.item = std::move(classed.item);
  return row;
}

std::optional<std::vector<std::string>> SettingsAsSaved(std::span<const std::string> boxes, MappingPreview& preview) {
  try {
    return ItemSettingsAsSaved(boxes);
  } catch (const Failure& f) {
    preview.refusal = "設定更改失敗 !" + f.description();
    // EndBeforeRows also clears any rows, so a refused save shows none.
    preview.EndBeforeRows(PreviewOutcome::Failed, f.number(), f.description());
    return std::nullopt;
  }
}

PreviewRow StoppedRow(std::int64_t sourceRow, int number, std::string message) {
  PreviewRow row;
  row.sourceRow = sourceRow;
  row.kind = PreviewClass::Stops;
  row.reason = std::move(message);
  row.failureNumber = number;
  return row;
}

}  // namespace zivozo
