#include "excel/ExcelColumns.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "common/AppPaths.h"
#include "common/Cp950.h"
#include "common/Failure.h"
#include "common/ItemSettings.h"
#include "common/NumberText.h"

namespace zivozo {
namespace {

// The first character of a UTF-8 text.
std::string_view FirstCharacter(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return text.substr(0, std::min(length, text.size()));
}

// The number a text begins with, as a column is addressed by it: blanks, an
// optional sign, digits and a fraction; 0 when it begins with none. A fraction
// is rounded to the nearest whole number, halves to the even neighbour.
std::int64_t LeadingColumnNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  const std::size_t start = i;
  if (text[i] == '+' || text[i] == '-') ++i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  }
  std::string number(text.substr(start, i - start));
  if (!ReadNumber(number)) return 0;
  const double value = std::nearbyint(std::strtod(number.c_str(), nullptr));
  // A column number far beyond any worksheet names no column either way.
  constexpr double kLimit = 1e15;
  return static_cast<std::int64_t>(std::fmax(-kLimit, std::fmin(kLimit, value)));
}

}  // namespace

ExcelFieldColumns ReadExcelColumns(const std::filesystem::path& appDir) {
  const std::vector<std::string> values = ReadItemSettings(AppPaths{appDir}.excelMappingIni(), 7);
  ExcelFieldColumns items;
  std::copy(values.begin(), values.end(), items.begin());
  return items;
}

std::optional<std::int64_t> ExcelColumnNumber(const std::string& columnText) {
  if (columnText.empty()) return std::nullopt;
  // Only a character that code page 950 holds in one byte can be a letter: a
  // double-byte character (or one it cannot hold) is read as a number, which
  // gives 0.
  std::string bytes;
  if (cp950::TryEncode(FirstCharacter(columnText), bytes) && bytes.size() == 1) {
    const int code = std::toupper(static_cast<unsigned char>(bytes[0]));
    if (code >= 'A') return code - 64;
  }
  return LeadingColumnNumber(columnText);
}

bool RequiredColumnsSet(const ExcelFieldColumns& columns) {
  for (std::size_t i : {0, 1, 2, 3, 5}) {
    if (columns[i].empty()) return false;
  }
  return true;
}

SaveColumnsOutcome CheckExcelColumns(const ExcelFieldColumns& boxes) {
  const bool zero = std::any_of(boxes.begin(), boxes.end(), [](const std::string& box) { return box == "0"; });
  return zero ? SaveColumnsOutcome::Refused : SaveColumnsOutcome::Saved;
}

SaveColumnsResult SaveExcelColumns(const std::filesystem::path& appDir, const ExcelFieldColumns& boxes) {
  if (CheckExcelColumns(boxes) == SaveColumnsOutcome::Refused) return {SaveColumnsOutcome::Refused, {}};
  try {
    WriteItemSettings(AppPaths{appDir}.excelMappingIni(), boxes);
  } catch (const Failure& f) {
    return {SaveColumnsOutcome::Failed, f.description()};
  }
  return {SaveColumnsOutcome::Saved, {}};
}

}  // namespace zivozo
