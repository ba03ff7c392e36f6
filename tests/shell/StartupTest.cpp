/*
 * Runs the start-up sequence against a temporary application folder, with scripted message boxes
 * that record each box's text, title and icon instead of showing it. Most tests lay the folder
 * out, damage or replace one part, and check the settings, whether the database opened, and the
 * boxes shown. RunStartup's result also holds the folder lock, so how long the result lives
 * decides when another run can take the folder. Several cases check that a refused or failed start
 * leaves the database bytes as they were and creates no file beside it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TestSupport.h"
#include "common/AppPaths.h"
#include "common/AppTitle.h"
#include "platform/FolderLock.h"
#include "platform/ScriptedMessageBoxes.h"
#include "shell/AppFolder.h"
#include "shell/Startup.h"
#include "store/CollectionStore.h"
#include "text/TextFixture.h"
#include "text/TextImport.h"

namespace zivozo {
namespace {

// Each test gets its own folder and its own record of shown boxes.
class StartupTest : public ::testing::Test {
 protected:
  test::TempDir app_;
  ScriptedMessageBoxes boxes_;
};

TEST_F(StartupTest, FreshInstallationStartsWithoutMessages) {
  LayOutApplicationFolder(app_.path());
  StartupResult r = RunStartup(app_.path(), boxes_);
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_TRUE(r.databaseOpened);
  EXPECT_EQ(r.settings.StoredUserName, kInitialUserName);
  EXPECT_EQ(r.settings.StoredPassword, kInitialPassword);
  // The stored paths keep their leading backslash as read.
  EXPECT_EQ(r.settings.LocalDbPath, "\\ldb");
  EXPECT_EQ(r.settings.LocalDbName, "\\school.mdb");
  // ReportFileName is indexed; after a fresh layout slot 1 is empty.
  EXPECT_EQ(r.settings.ReportFileName[1], "");
}

TEST_F(StartupTest, LayingOutAgainKeepsTheUsersFiles) {
  LayOutApplicationFolder(app_.path());
  // The user's login file and one stored row are written between the two layouts, and the second
  // layout must keep both.
  test::WriteBytes(app_ / "Env/IdPass3.ini", test::Big5("[ENV]\r\n使用者名稱=BOSS\r\n使用者密碼=9\r\n\r\n"));
  // The store opened here is a temporary that is closed at the end of this statement, before the
  // folder is laid out again.
  CollectionStore::Open(app_ / "ldb/school.mdb").InsertCollectionItem({"1", "", "", "", "", "", "", ""});
  LayOutApplicationFolder(app_.path());
  StartupResult r = RunStartup(app_.path(), boxes_);
  EXPECT_EQ(r.settings.StoredUserName, "BOSS");
  EXPECT_EQ(CollectionStore::Open(app_ / "ldb/school.mdb").CountCollectionItems(), 1u);
}

TEST_F(StartupTest, MissingDatabaseShowsTheRestoreMessageOnce) {
  LayOutApplicationFolder(app_.path());
  std::filesystem::remove(app_ / "ldb/school.mdb");
  StartupResult r = RunStartup(app_.path(), boxes_);
  // Exactly one box, so the missing database is not reported again by any later step.
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "資料庫遺失，請作回復資料庫動作");
  EXPECT_EQ(boxes_.shown[0].title, "zivozo");
  EXPECT_EQ(boxes_.shown[0].icon, MsgIcon::Critical);
  EXPECT_FALSE(r.databaseOpened);
  EXPECT_EQ(r.settings.StoredUserName, kInitialUserName);  // settings read before the test
}

TEST_F(StartupTest, MissingSettingsFilesGiveStarsAndAnOpenFailure) {
  // Without SysEnv3.ini the database path is the folder followed by "**": it
  // cannot be opened, and the missing file is reported as such.
  StartupResult r = RunStartup(app_.path(), boxes_);
  // Every value read from the missing files is "*", for names and paths alike.
  EXPECT_EQ(r.settings.StoredUserName, "*");
  EXPECT_EQ(r.settings.StoredPassword, "*");
  EXPECT_EQ(r.settings.LocalDbPath, "*");
  // The failure to open is reported with the same restore message as when only the database file
  // is gone.
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "資料庫遺失，請作回復資料庫動作");
}

TEST_F(StartupTest, OtherDatabaseFailureShowsItsDescriptionUnderTheAppTitle) {
  LayOutApplicationFolder(app_.path());
  // 4096 bytes of 'x' make a file that exists but is no database, so this is not the
  // missing-database case. Its description is shown instead, under the application title and with
  // no icon.
  test::WriteBytes(app_ / "ldb/school.mdb", std::string(4096, 'x'));
  RunStartup(app_.path(), boxes_);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].title, kAppTitle);
  EXPECT_EQ(boxes_.shown[0].icon, MsgIcon::None);
  EXPECT_NE(boxes_.shown[0].text.find("school.mdb"), std::string::npos) << boxes_.shown[0].text;
}

TEST_F(StartupTest, TheFolderStaysLockedUntilTheResultGoes) {
  LayOutApplicationFolder(app_.path());
  StartupResult r = RunStartup(app_.path(), boxes_);
  // The lock belongs to the result. While it is present a second Acquire on the same lock file
  // fails, and resetting the optional releases it at once.
  ASSERT_TRUE(r.folderLock.has_value());
  EXPECT_FAILURE(FolderLock::Acquire(AppPaths{app_.path()}.folderLock(), "bc7conv"), fail::FolderInUse);
  r.folderLock.reset();
  EXPECT_NO_THROW(FolderLock::Acquire(AppPaths{app_.path()}.folderLock(), "bc7conv"));
}

// The program's imports run while start-up's result is held; an import keeps
// the store to itself, which a connection left open by start-up would block.
TEST_F(StartupTest, StartupLeavesNoConnectionThatWouldBlockAnImport) {
  LayOutApplicationFolder(app_.path());
  // A positions file and one Big5 input line in transfile make an import possible.
  test::WriteBytes(app_ / "scldata1.ini", test::Big5(test::kPositionsIni));
  test::WriteBytes(app_ / "transfile/in.txt", test::Big5("0001234 1151231 12345678901234 000000001500 50 0040018\r\n"));
  StartupResult r = RunStartup(app_.path(), boxes_);
  ASSERT_TRUE(r.databaseOpened);
  TextImportState state;
  // The import runs while r, and with it the folder lock and anything start-up left open, is still
  // alive. A Completed outcome shows that no connection of start-up's stands in the way.
  TextImportResult imported = ImportTextFile(app_.path(), "in.txt", test::kAccount, state);
  EXPECT_EQ(imported.outcome, TextImportOutcome::Completed) << TextImportOutcomeMessage(imported);
  EXPECT_EQ(state.ImportedRowCount, 2);
}

TEST_F(StartupTest, FolderInUseByAnotherRunIsRefusedAtOnceTouchingNothing) {
  LayOutApplicationFolder(app_.path());
  const auto database = app_ / "ldb/school.mdb";
  const std::string before = test::ReadBytes(database);
  // Taken before RunStartup under another program name, as a second run would find the folder.
  FolderLock other = FolderLock::Acquire(AppPaths{app_.path()}.folderLock(), "bc7conv");
  StartupResult r = RunStartup(app_.path(), boxes_);
  EXPECT_FALSE(r.folderLock.has_value());
  EXPECT_FALSE(r.databaseOpened);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].title, kAppTitle);
  EXPECT_EQ(boxes_.shown[0].icon, MsgIcon::Critical);
  // rfind from position 0 returns 0 only when the text starts with the holder part of the message.
  EXPECT_EQ(boxes_.shown[0].text.rfind("另一個程式（bc7conv，程序編號 ", 0), 0u) << boxes_.shown[0].text;
  EXPECT_NE(boxes_.shown[0].text.find("正在使用程式資料夾「" + PathToUtf8(app_.path()) + "」"), std::string::npos);
  // The database bytes are unchanged and no write-ahead file appears beside the database, so
  // start-up never opened the store.
  EXPECT_EQ(test::ReadBytes(database), before);
  EXPECT_FALSE(std::filesystem::exists(app_ / "ldb/school.mdb-wal"));
}

TEST_F(StartupTest, LeftoversOfACutOffRunGoOnlyOnceTheFolderIsOurs) {
  LayOutApplicationFolder(app_.path());
  const std::vector<std::filesystem::path> leftovers = {app_ / ".BC7.tmp12", app_ / ".dskdtl.txt.tmp345",
                                                        app_ / "Env/.SysEnv3.ini.tmp6"};
  // Each leftover has a leading dot and a ".tmp" suffix followed by digits; they sit in the folder
  // root and in Env.
  for (const auto& file : leftovers) test::WriteBytes(file, "partial");
  {
    // While another run holds the folder they may be its files being written.
    FolderLock other = FolderLock::Acquire(AppPaths{app_.path()}.folderLock(), "bc7conv");
    // With the folder held by another run, start-up is refused and removes none of them.
    RunStartup(app_.path(), boxes_);
    for (const auto& file : leftovers) EXPECT_TRUE(std::filesystem::exists(file)) << file;
  }
  // Once the other lock is released at the end of the block, a start-up that gets the folder
  // removes all three.
  StartupResult r = RunStartup(app_.path(), boxes_);
  ASSERT_TRUE(r.folderLock.has_value());
  for (const auto& file : leftovers) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

// The settings may point the start-up test at any file: one that is no store
// is reported and keeps every byte, whether a database of some other program
// or an empty file.
TEST_F(StartupTest, DatabaseTestLeavesAFileThatIsNoStoreByteForByte) {
  LayOutApplicationFolder(app_.path());
  // A database made directly with the engine, whose only table is not one of the store's.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((app_ / "other.db").string().c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE ledger(id, amount); INSERT INTO ledger VALUES (1, 2);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  test::WriteBytes(app_ / "empty.mdb", "");
  for (const char* name : {"other.db", "empty.mdb"}) {
    SCOPED_TRACE(name);
    // The settings point the database at each file in turn, with an empty path value and a name
    // that starts with a backslash.
    test::WriteBytes(app_ / "Env/SysEnv3.ini",
                     test::Big5(std::string("[Env]\r\n本機資料庫路徑=\r\n本機資料庫名稱=\\") + name + "\r\n"));
    const std::string before = test::ReadBytes(app_ / name);
    boxes_.shown.clear();
    StartupResult r = RunStartup(app_.path(), boxes_);
    EXPECT_FALSE(r.databaseOpened);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    // Both files give the message about the missing schmoney table, the empty file included.
    EXPECT_NE(boxes_.shown[0].text.find("沒有資料表 schmoney"), std::string::npos) << boxes_.shown[0].text;
    EXPECT_EQ(test::ReadBytes(app_ / name), before);
    // No write-ahead file appears beside the checked file.
    EXPECT_FALSE(std::filesystem::exists(app_ / (std::string(name) + "-wal")));
  }
}

TEST_F(StartupTest, ChineseValuesAreTakenExactly) {
  // The blanks around the equals sign are dropped and the Chinese value is kept byte for byte. An
  // empty value stays empty, while a key that is absent from the file gives "*".
  test::WriteBytes(app_ / "Env/SysEnv3.ini",
                   test::Big5("[Env]\r\n報表檔路徑 = \\報表資料夾\r\n本機資料庫路徑=\\ldb\r\n本機資料庫名稱=\r\n"));
  StartupResult r = RunStartup(app_.path(), boxes_);
  EXPECT_EQ(r.settings.ReportPath, "\\報表資料夾");
  EXPECT_EQ(r.settings.LocalDbName, "");
  EXPECT_EQ(r.settings.ReportFileName[0], "*");
}

}  // namespace
}  // namespace zivozo
