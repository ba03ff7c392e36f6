/*
 * Builds the position preview for a text file and writes nothing. The typed boxes are first
 * checked as the confirm button checks them, then taken as they would be saved, and the file is
 * read whole. Each line up to rowCount is then classed by the same TextLineCutter and
 * ClassifyTextLine the import uses. A failure before the first line ends the preview with no rows;
 * a failure on a line adds a stopped row, and no later line is classed.
 */
#include "text/TextPreview.h"

#include <algorithm>
#include <vector>

#include "common/FileIo.h"
#include "text/TextImport.h"
#include "text/TextLine.h"

namespace zivozo {
namespace {

// The message "確定" shows when it refuses the boxes, or nothing when it takes them.
std::string Refusal(const TextFieldPositions& boxes) {
  // Refused shows the fixed refusal text; Failed puts the failure description after the failure
  // heading, as when a fixed-length pair is no number.
  const SavePositionsResult checked = CheckTextPositions(boxes);
  switch (checked.outcome) {
    case SavePositionsOutcome::Refused:
      return kPositionsRefusedText;
    case SavePositionsOutcome::Failed:
      return "設定更改失敗 !" + checked.description;
    case SavePositionsOutcome::Saved:
      break;
  }
  return {};
}

// The message the import shows when it fails with `f` at `lineNumber` (0 before any line).
std::string FailureMessage(const Failure& f, std::int64_t lineNumber) {
  return TextImportFailureMessage({.outcome = TextImportOutcome::Failed,
                                   .number = f.number(),
                                   .description = f.description(),
                                   .lineNumber = lineNumber});
}

}  // namespace

MappingPreview PreviewTextFile(const TextFieldPositions& boxes, const std::filesystem::path& file,
                               std::int64_t rowCount) {
  MappingPreview preview;
  preview.refusal = Refusal(boxes);
  const auto saved = SettingsAsSaved(boxes, preview);
  if (!saved) return preview;
  TextFieldPositions positions;
  std::copy(saved->begin(), saved->end(), positions.begin());
  std::string bytes;
  try {
    if (!RequiredPositionsSet(positions)) {
      TextImportResult missing;
      missing.outcome = TextImportOutcome::PositionsMissing;
      preview.EndBeforeRows(PreviewOutcome::SettingsMissing, 0, TextImportOutcomeMessage(missing));
      return preview;
    }
    bytes = ReadTextInput(file);
  } catch (...) {
    const Failure f = CurrentFailure();
    preview.EndBeforeRows(PreviewOutcome::Failed, f.number(), FailureMessage(f, 0));
    return preview;
  }

  const TextLineCutter cutter(positions);
  bool stopped = false;
  ForEachTextLine(bytes, [&](std::string_view line, std::int64_t number) {
    preview.sourceRows = number;
    // Every line is counted into sourceRows, also after a stop and past rowCount, so the preview
    // still gets the file's full length.
    if (stopped || number > rowCount) return;
    try {
      preview.rows.push_back(PreviewRowOf(number, ClassifyTextLine(cutter, line)));
    } catch (...) {
      const Failure f = CurrentFailure();
      preview.rows.push_back(StoppedRow(number, f.number(), FailureMessage(f, number)));
      stopped = true;
    }
  });
  return preview;
}

}  // namespace zivozo
