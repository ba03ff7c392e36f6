/*
 * Creates the folders, the default settings and credentials files, and the database of an
 * application folder. Each file is written only when it does not yet exist, so a second run
 * changes nothing.
 */
#include "shell/AppFolder.h"

#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "common/FileIo.h"
#include "store/CollectionStore.h"

namespace zivozo {
namespace fs = std::filesystem;
namespace {

void WriteIfMissing(const fs::path& file, const std::vector<std::string>& lines) {
  std::error_code ec;
  // An existence check that itself fails returns false, so the file is then written.
  if (fs::exists(file, ec)) return;
  WriteFileAtomically(file, EncodeLines(lines));
}

}  // namespace

void LayOutApplicationFolder(const fs::path& appDir) {
  AppPaths paths{appDir};
  // Folders that are already there are left as they are.
  fs::create_directories(paths.envDir());
  fs::create_directories(paths.database().parent_path());
  fs::create_directories(paths.transferDir());
  WriteIfMissing(paths.sysEnvIni(),
                 {"[ENV]", "報表檔路徑=\\report", "本機資料庫路徑=\\ldb", "本機資料庫名稱=\\school.mdb",
                  "報表檔名稱1=dskdtl.txt", "報表檔名稱2=", "報表檔名稱3=", "報表檔名稱4=", "報表檔名稱5=", ""});
  WriteIfMissing(paths.idPassIni(), {"[ENV]", std::string("使用者名稱=") + kInitialUserName,
                                     std::string("使用者密碼=") + kInitialPassword, ""});
  std::error_code ec;
  // The database with empty tables is made only when it is absent, so existing data is never
  // replaced.
  if (!fs::exists(paths.database(), ec)) CollectionStore::Create(paths.database());
}

}  // namespace zivozo
