#pragma once
// The start-up sequence: the lock on the application folder, the two settings
// files, then a test that the local database opens. Its failures are shown
// through the message boxes given; the program goes on to its first window in
// every case but one: when another run holds the folder, it ends.
#include <filesystem>
#include <optional>

#include "platform/FolderLock.h"
#include "platform/MessageBoxes.h"
#include "shell/EnvConst.h"

namespace zivozo {

inline constexpr const char* kDatabaseMissingText = "資料庫遺失，請作回復資料庫動作";
inline constexpr const char* kDatabaseMissingTitle = "zivozo";

struct StartupResult {
  EnvConst settings;
  // The lock on the application folder, to be held until the program ends;
  // empty when the folder could not be locked, after a message saying why:
  // the program then ends without going on.
  std::optional<FolderLock> folderLock;
  // Whether the database test passed. Its connection is closed again: the
  // folder lock keeps other runs away from the store, and an idle connection
  // would keep an import from taking the store for itself.
  bool databaseOpened = false;
};

// Takes the lock on `appDir` (when another run holds it: its message under the
// application's title with the critical icon, and nothing else is done), reads
// IdPass3.ini and SysEnv3.ini from `appDir`/Env and opens the database at
// `appDir` + 本機資料庫路徑 + 本機資料庫名稱. A missing database shows
// "資料庫遺失，請作回復資料庫動作" under "zivozo" with the critical icon; any other
// failure shows its description under the application's title.
StartupResult RunStartup(const std::filesystem::path& appDir, MessageBoxes& boxes);

}  // namespace zivozo
