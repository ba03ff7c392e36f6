/*
 * Reads the credentials and the program's settings from section Env of the two settings files;
 * every key falls back to "*" when it cannot be read.
 */
#include "shell/EnvConst.h"

#include "common/ProfileReader.h"

namespace zivozo {
namespace {

std::string ReadEnvKey(const std::filesystem::path& file, const char* key) {
  return GetProfileString("Env", key, "*", file);
}

}  // namespace

void ReadLoginCredentials(const std::filesystem::path& file, EnvConst& settings) {
  settings.StoredUserName = ReadEnvKey(file, "使用者名稱");
  settings.StoredPassword = ReadEnvKey(file, "使用者密碼");
}

void ReadEnvSettings(const std::filesystem::path& file, EnvConst& settings) {
  settings.ReportPath = ReadEnvKey(file, "報表檔路徑");
  settings.LocalDbPath = ReadEnvKey(file, "本機資料庫路徑");
  settings.LocalDbName = ReadEnvKey(file, "本機資料庫名稱");
  // Entry i of ReportFileName takes key 報表檔名稱 followed by the number i + 1.
  static const char* const kReportKeys[5] = {"報表檔名稱1", "報表檔名稱2", "報表檔名稱3", "報表檔名稱4", "報表檔名稱5"};
  for (int i = 0; i < 5; ++i) settings.ReportFileName[static_cast<size_t>(i)] = ReadEnvKey(file, kReportKeys[i]);
}

}  // namespace zivozo
