#pragma once
// The start-up sequence: the two settings files, then a test that the local
// database opens. Its failures are shown through the message boxes given; the
// program goes on to its first window in every case.
#include <filesystem>
#include <optional>

#include "platform/MessageBoxes.h"
#include "shell/EnvConst.h"
#include "store/CollectionStore.h"

namespace zivozo {

inline constexpr const char* kDatabaseMissingText = "資料庫遺失，請作回復資料庫動作";
inline constexpr const char* kDatabaseMissingTitle = "zivozo";

struct StartupResult {
  EnvConst settings;
  // The connection the database test opened, kept for the run; empty when the
  // test failed.
  std::optional<CollectionStore> database;
};

// Reads IdPass3.ini and SysEnv3.ini from `appDir`/Env and opens the database at
// `appDir` + 本機資料庫路徑 + 本機資料庫名稱. A missing database shows
// "資料庫遺失，請作回復資料庫動作" under "zivozo" with the critical icon; any other
// failure shows its description under the application's title.
StartupResult RunStartup(const std::filesystem::path& appDir, MessageBoxes& boxes);

}  // namespace zivozo
