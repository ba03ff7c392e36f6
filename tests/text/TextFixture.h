#pragma once
// What the text import tests share: a valid collector account and a positions
// file whose fields stand at fixed places of the fixture lines.

namespace zivozo::test {

// Valid under the mod 11 rule; stored zero-filled to 14 digits as kStoredAccount.
inline constexpr const char* kAccount = "12345678903";
inline constexpr const char* kStoredAccount = "00012345678903";

// scldata1.ini (UTF-8; write it as Big5): note number bytes 1-8 (7 digits and
// the blank after them), due date 9-15, payer account 17-30, amount 31-43 (a
// blank and 12 digits), 角分 45-46, bank code 48-54, remark 56-75 (start
// position 57: the remark begins one byte before it).
inline constexpr const char* kPositionsIni =
    "[LDB]\r\n項目1 = 1\r\n項目2 = 9\r\n項目3 = 17\r\n項目4 = 9\r\n項目5 = 16\r\n項目6 = 31\r\n項目7 = 31\r\n"
    "項目8 = 44\r\n項目9 = 45\r\n項目10 = 47\r\n項目11 = 48\r\n項目12 = 55\r\n項目13 = 57\r\n項目14 = 77\r\n\r\n";

}  // namespace zivozo::test
