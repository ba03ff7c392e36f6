#include "text/TextPositions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/ItemSettings.h"
#include "common/NumberText.h"
#include "text/PositionNumber.h"

namespace zivozo {
namespace {

// Two differences of position texts are equal when they agree to far finer
// than any byte position: 8.1 − 1.1 is 7 although binary fractions make it
// 6.999999999999999.
bool SameLength(double difference, double expected) { return std::fabs(difference - expected) < 1e-9; }

}  // namespace

std::string PositionBoxName(int item) {
  for (const TextPositionRow& row : kTextPositionRows) {
    if (row.startItem == item) return std::string(row.label) + "的" + kStartHeading;
    if (row.endItem == item) return std::string(row.label) + "的" + kEndHeading;
  }
  return "項目" + std::to_string(item);
}

TextFieldPositions ReadTextPositions(const std::filesystem::path& appDir) {
  const std::vector<std::string> values = ReadItemSettings(AppPaths{appDir}.textPositionsIni(), 14);
  TextFieldPositions items;
  std::copy(values.begin(), values.end(), items.begin());
  return items;
}

bool RequiredPositionsSet(const TextFieldPositions& positions) {
  for (std::size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}) {
    if (positions[i].empty()) return false;
  }
  return true;
}

SavePositionsResult CheckTextPositions(const TextFieldPositions& boxes) {
  // The two pairs with a fixed length must be numbers; they are converted in the
  // order Text12, Text11, Text6, TEXT3 and the first that is none ends the save.
  constexpr std::size_t kBankEnd = 11, kBankStart = 10, kPayerEnd = 5, kPayerStart = 2;
  double numbers[14] = {};
  for (std::size_t i : {kBankEnd, kBankStart, kPayerEnd, kPayerStart}) {
    auto value = PositionNumber(boxes[i]);
    if (!value)
      return {SavePositionsOutcome::Failed,
              "型態不符合：" + PositionBoxName(static_cast<int>(i) + 1) + "「" + boxes[i] + "」不是數字"};
    numbers[i] = *value;
  }
  for (const auto& box : boxes) {
    if (box == "0") return {SavePositionsOutcome::Refused, {}};
  }
  if (!SameLength(numbers[kBankEnd] - numbers[kBankStart], 7) ||
      !SameLength(numbers[kPayerEnd] - numbers[kPayerStart], 14)) {
    return {SavePositionsOutcome::Refused, {}};
  }
  return {SavePositionsOutcome::Saved, {}};
}

SavePositionsResult SaveTextPositions(const std::filesystem::path& appDir, const TextFieldPositions& boxes) {
  if (SavePositionsResult checked = CheckTextPositions(boxes); checked.outcome != SavePositionsOutcome::Saved) {
    return checked;
  }
  try {
    WriteItemSettings(AppPaths{appDir}.textPositionsIni(), boxes);
  } catch (const Failure& f) {
    return {SavePositionsOutcome::Failed, f.description()};
  }
  return {SavePositionsOutcome::Saved, {}};
}

}  // namespace zivozo
