#pragma once
// The program-wide settings, read once at start-up from the two settings files
// and not changed again during the run.
#include <array>
#include <filesystem>
#include <string>

namespace zivozo {

struct EnvConst {
  std::string StoredUserName;                 // IdPass3.ini 使用者名稱
  std::string StoredPassword;                 // IdPass3.ini 使用者密碼
  std::string ReportPath;                     // SysEnv3.ini 報表檔路徑 (read, not otherwise used)
  std::string LocalDbPath;                    // SysEnv3.ini 本機資料庫路徑, relative to the application folder
  std::string LocalDbName;                    // SysEnv3.ini 本機資料庫名稱
  std::array<std::string, 5> ReportFileName;  // SysEnv3.ini 報表檔名稱1..5 (read, not otherwise used)
};

// Reads 使用者名稱 and 使用者密碼 of section Env into the stored credentials; a
// missing file, section or key gives "*".
void ReadLoginCredentials(const std::filesystem::path& file, EnvConst& settings);

// Reads the eight keys of section Env of SysEnv3.ini, in their order.
void ReadEnvSettings(const std::filesystem::path& file, EnvConst& settings);

}  // namespace zivozo
