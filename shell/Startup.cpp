/*
 * Runs start-up in a fixed order: the folder lock comes first, and if it fails the result returns
 * at once with no lock. After that, leftovers are removed, both settings files are read and the
 * store is opened as a test. Each failure is shown as a message, and the result still carries the
 * lock.
 */
#include "shell/Startup.h"

#include "common/AppPaths.h"
#include "common/AppTitle.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/OutputFiles.h"
#include "store/CollectionStore.h"

namespace zivozo {

StartupResult RunStartup(const std::filesystem::path& appDir, MessageBoxes& boxes) {
  StartupResult result;
  AppPaths paths{appDir};
  try {
    result.folderLock.emplace(FolderLock::Acquire(paths.folderLock(), kAppTitle));
  } catch (const Failure& failure) {
    boxes.Show(failure.description(), kAppTitle, MsgIcon::Critical);
    return result;
  }
  RemoveLeftoversOfCutOffRuns(paths);
  try {
    ReadLoginCredentials(paths.idPassIni(), result.settings);
    ReadEnvSettings(paths.sysEnvIni(), result.settings);
    std::string tail = result.settings.LocalDbPath + result.settings.LocalDbName;
    // The returned store is a temporary that closes at the end of this statement, so only the flag
    // records that opening worked.
    CollectionStore::Open(ConcatPath(appDir, tail));
    result.databaseOpened = true;
  } catch (...) {
    const Failure failure = CurrentFailure();
    if (failure.number() == fail::DatabaseMissing) {
      boxes.Show(kDatabaseMissingText, kDatabaseMissingTitle, MsgIcon::Critical);
    } else {
      boxes.Show(failure.description(), kAppTitle);
    }
  }
  return result;
}

}  // namespace zivozo
