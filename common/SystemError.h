#pragma once
// Descriptions of the operating system's errors in the program's own language,
// so that no system text in English ends up inside a Chinese message.
#include <filesystem>
#include <string>
#include <system_error>

namespace zivozo {

// The error in Chinese: "磁碟空間不足", "唯讀的磁碟，無法寫入", "沒有存取權限",
// "找不到檔案或資料夾", "這是資料夾，不是檔案", "檔案正在使用中",
// "磁碟機存取錯誤（輸入/輸出錯誤）" and a few more. Matched by the portable error
// condition, so Windows' codes give the same texts. An error without a text of
// its own is "系統錯誤" with its number and the system's text.
std::string SystemErrorText(const std::error_code& ec);

// SystemErrorText of errno value `error`.
std::string ErrnoText(int error);

// A file-system failure as a Chinese sentence: the paths it names, then the error.
std::string FilesystemErrorText(const std::filesystem::filesystem_error& e);

}  // namespace zivozo
