#pragma once
// The extraction positions of the text path: fourteen texts (項目1..項目14),
// start and end byte of seven fields, kept in scldata1.ini, section LDB.
#include <array>
#include <filesystem>
#include <string>

namespace zivozo {

// Index 0..13 stands for 項目1..項目14. A missing key reads as "*".
using TextFieldPositions = std::array<std::string, 14>;

// One row of the positions window: the field's label and its two items (1..14).
struct TextPositionRow {
  const char* label;
  int startItem;
  int endItem;
};
inline constexpr TextPositionRow kTextPositionRows[7] = {{"票據號碼", 1, 4}, {"到期日", 2, 5}, {"付款人帳號", 3, 6},
                                                         {"金額", 7, 8},     {"角分", 9, 10},  {"付款行代號", 11, 12},
                                                         {"備註", 13, 14}};
// The headings over the start boxes and over the end boxes.
inline constexpr const char* kStartHeading = "資料起始位";
inline constexpr const char* kEndHeading = "資料結束位";

// Item `item` (1..14) named as the user sees its box: the row's label and the
// column's heading, "付款行代號的資料結束位" for item 12.
std::string PositionBoxName(int item);

// Reads the fourteen items from the positions file of the application folder.
TextFieldPositions ReadTextPositions(const std::filesystem::path& appDir);

// Whether the items an import cannot do without are set: note number, due
// date, payer account, amount and paying bank code (items 1-8, 11, 12). "*"
// passes; the empty text does not.
bool RequiredPositionsSet(const TextFieldPositions& positions);

enum class SavePositionsOutcome {
  Saved,    // the file was replaced; show "設定完成 !"
  Refused,  // a box holds exactly "0" or a length rule fails; nothing written
  Failed,   // a required text is no number, or the file could not be written
};

struct SavePositionsResult {
  SavePositionsOutcome outcome;
  std::string description;  // for Failed: a short description of the failure
};

// The refusal text shown under "訊息".
inline constexpr const char* kPositionsRefusedText =
    "欄位資料不得為0，請重新輸入或空白；\n\r付款行代號長度需為7位數、付款人帳號長度需為14位數";

// The checks of SaveTextPositions alone, writing nothing: Saved when the
// boxes pass them.
SavePositionsResult CheckTextPositions(const TextFieldPositions& boxes);

// Checks the boxes as the confirm button does and, when they pass, replaces the
// positions file whole and safely with "[LDB]", one "項目N = value" line per
// item (each value trimmed) and an empty line.
SavePositionsResult SaveTextPositions(const std::filesystem::path& appDir, const TextFieldPositions& boxes);

}  // namespace zivozo
