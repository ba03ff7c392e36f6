#include "store/EngineError.h"

#include <sqlite3.h>

#include <system_error>

#include "common/SystemError.h"

namespace zivozo {

std::string EngineErrorText(sqlite3* db) {
  if (db == nullptr) return "記憶體不足";
  // The system's own error, where the engine met one, says most: which kind of
  // I/O failed or why a file could not be opened.
  const int systemError = sqlite3_system_errno(db);
  auto system = [&](const char* fallback) -> std::string {
    return systemError != 0 ? SystemErrorText(std::error_code(systemError, std::system_category())) : fallback;
  };
  switch (sqlite3_extended_errcode(db) & 0xFF) {
    case SQLITE_FULL:
      return SystemErrorText(std::make_error_code(std::errc::no_space_on_device));
    case SQLITE_IOERR:
      return system("磁碟機存取錯誤（輸入/輸出錯誤）");
    case SQLITE_CANTOPEN:
      return system("無法開啟資料庫檔案");
    case SQLITE_READONLY:
      return "資料庫是唯讀的，無法寫入";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return SystemErrorText(std::make_error_code(std::errc::permission_denied));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "資料庫正在使用中";
    case SQLITE_NOTADB:
      return "不是資料庫檔案";
    case SQLITE_CORRUPT:
      return "資料庫檔案已損壞";
    case SQLITE_NOMEM:
      return "記憶體不足";
    default:
      return sqlite3_errmsg(db);
  }
}

}  // namespace zivozo
