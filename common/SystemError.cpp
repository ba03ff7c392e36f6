/*
 * Turns system error codes into Chinese texts. SystemErrorText looks each code up in a fixed
 * table. ErrnoText and FilesystemErrorText both feed into it, the latter after naming the paths
 * involved.
 */
#include "common/SystemError.h"

#include <array>
#include <utility>

#include "common/AppPaths.h"

namespace zivozo {

std::string SystemErrorText(const std::error_code& ec) {
  using std::errc;
  // The errors a program that reads and writes files on disks and diskettes
  // can meet, each with the text a user understands.
  static const std::array<std::pair<errc, const char*>, 20> kTexts = {{
      {errc::no_space_on_device, "磁碟空間不足"},
      {errc::read_only_file_system, "唯讀的磁碟，無法寫入"},
      {errc::permission_denied, "沒有存取權限"},
      {errc::operation_not_permitted, "沒有存取權限"},
      {errc::no_such_file_or_directory, "找不到檔案或資料夾"},
      {errc::is_a_directory, "這是資料夾，不是檔案"},
      {errc::not_a_directory, "路徑中有一部分不是資料夾"},
      {errc::device_or_resource_busy, "檔案正在使用中"},
      {errc::text_file_busy, "檔案正在使用中"},
      {errc::io_error, "磁碟機存取錯誤（輸入/輸出錯誤）"},
      {errc::no_such_device, "找不到磁碟機"},
      {errc::no_such_device_or_address, "找不到磁碟機"},
      {errc::file_exists, "檔案已存在"},
      {errc::directory_not_empty, "資料夾不是空的"},
      {errc::filename_too_long, "檔名或路徑太長"},
      {errc::file_too_large, "檔案太大"},
      {errc::too_many_files_open, "開啟的檔案太多"},
      {errc::too_many_symbolic_link_levels, "連結層數太多"},
      {errc::cross_device_link, "無法跨磁碟搬移檔案"},
      {errc::not_enough_memory, "記憶體不足"},
  }};
  // The table is searched in order and the first matching condition wins. The comparison goes
  // through the code's category, so a system-category code matches when that category maps it to
  // the same portable condition.
  for (const auto& [condition, text] : kTexts) {
    if (ec == condition) return text;
  }
  // An unlisted code keeps its number and the library's own message, so it can still be looked up.
  return "系統錯誤 " + std::to_string(ec.value()) + "（" + ec.message() + "）";
}

std::string ErrnoText(int error) { return SystemErrorText(std::error_code(error, std::generic_category())); }

std::string FilesystemErrorText(const std::filesystem::filesystem_error& e) {
  std::string text = "檔案作業失敗";
  // Only non-empty paths are named, each in 「」. For example, path1 "a.txt" with an empty path2
  // gives "檔案作業失敗「a.txt」：" followed by the error text.
  for (const std::filesystem::path* p : {&e.path1(), &e.path2()}) {
    if (!p->empty()) text += "「" + PathToUtf8(*p) + "」";
  }
  return text + "：" + SystemErrorText(e.code());
}

}  // namespace zivozo
