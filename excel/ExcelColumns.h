#pragma once
// The Excel column mapping: for each of seven fields the worksheet column that
// holds it, kept in scldata.ini, section LDB, keys 項目1..項目7.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zivozo {

// Index 0..6 stands for 項目1..項目7: note number, due date, payer account,
// amount, 角分, paying bank code, remark. A missing key reads as "*".
using ExcelFieldColumns = std::array<std::string, 7>;

// The labels of the seven fields in the mapping window, index as above, and
// the heading over their boxes.
inline constexpr const char* kExcelFieldLabels[7] = {"票據號碼", "到期日",     "付款人帳號", "金額",
                                                     "角分",     "付款行代號", "備註"};
inline constexpr const char* kExcelColumnHeading = "EXCEL欄位";

ExcelFieldColumns ReadExcelColumns(const std::filesystem::path& appDir);

// The column number a column text names: nothing for the empty text (no column
// set); for a text whose first character, in upper case, is "A" or above in code
// page 950, that character's code − 64 ("A", "a", "AB" give 1); otherwise the
// number the text begins with ("12" gives 12, "*" gives 0, which names no column).
std::optional<std::int64_t> ExcelColumnNumber(const std::string& columnText);

// Whether the items an import cannot do without are set: 項目1 to 項目4 and
// 項目6 (note number, due date, payer account, amount, paying bank code).
// "*" passes; the empty text does not.
bool RequiredColumnsSet(const ExcelFieldColumns& columns);

enum class SaveColumnsOutcome {
  Saved,    // "設定完成 !"
  Refused,  // a box holds exactly "0": "欄位資料不得為0，請重新輸入或空白!"
  Failed,   // the file could not be written: "設定更改失敗 !" + description
};

struct SaveColumnsResult {
  SaveColumnsOutcome outcome;
  std::string description;
};

// The text "確定" shows when it refuses the boxes, under "訊息".
inline constexpr const char* kColumnsRefusedText = "欄位資料不得為0，請重新輸入或空白!";

// The check of SaveExcelColumns alone, writing nothing: Refused when a box
// holds exactly "0", else Saved.
SaveColumnsOutcome CheckExcelColumns(const ExcelFieldColumns& boxes);

// Replaces scldata.ini whole and safely with "[LDB]", one "項目N = value" line per
// item (trimmed) and an empty line, unless a box holds exactly "0".
SaveColumnsResult SaveExcelColumns(const std::filesystem::path& appDir, const ExcelFieldColumns& boxes);

}  // namespace zivozo
