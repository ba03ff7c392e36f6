#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/AppTitle.h"
#include "platform/ScriptedMessageBoxes.h"
#include "shell/AppFolder.h"
#include "shell/Startup.h"

namespace zivozo {
namespace {

class StartupTest : public ::testing::Test {
 protected:
  test::TempDir app_;
  ScriptedMessageBoxes boxes_;
};

TEST_F(StartupTest, FreshInstallationStartsWithoutMessages) {
  LayOutApplicationFolder(app_.path());
  StartupResult r = RunStartup(app_.path(), boxes_);
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_TRUE(r.database.has_value());
  EXPECT_EQ(r.settings.StoredUserName, kInitialUserName);
  EXPECT_EQ(r.settings.StoredPassword, kInitialPassword);
  EXPECT_EQ(r.settings.LocalDbPath, "\\ldb");
  EXPECT_EQ(r.settings.LocalDbName, "\\school.mdb");
  EXPECT_EQ(r.settings.ReportFileName[1], "");
}

TEST_F(StartupTest, LayingOutAgainKeepsTheUsersFiles) {
  LayOutApplicationFolder(app_.path());
  test::WriteBytes(app_ / "Env/IdPass3.ini", test::Big5("[ENV]\r\n使用者名稱=BOSS\r\n使用者密碼=9\r\n\r\n"));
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
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "資料庫遺失，請作回復資料庫動作");
  EXPECT_EQ(boxes_.shown[0].title, "zivozo");
  EXPECT_EQ(boxes_.shown[0].icon, MsgIcon::Critical);
  EXPECT_FALSE(r.database.has_value());
  EXPECT_EQ(r.settings.StoredUserName, kInitialUserName);  // settings read before the test
}

TEST_F(StartupTest, MissingSettingsFilesGiveStarsAndAnOpenFailure) {
  // Without SysEnv3.ini the database path is the folder followed by "**": it
  // cannot be opened, and the missing file is reported as such.
  StartupResult r = RunStartup(app_.path(), boxes_);
  EXPECT_EQ(r.settings.StoredUserName, "*");
  EXPECT_EQ(r.settings.StoredPassword, "*");
  EXPECT_EQ(r.settings.LocalDbPath, "*");
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "資料庫遺失，請作回復資料庫動作");
}

TEST_F(StartupTest, OtherDatabaseFailureShowsItsDescriptionUnderTheAppTitle) {
  LayOutApplicationFolder(app_.path());
  test::WriteBytes(app_ / "ldb/school.mdb", std::string(4096, 'x'));
  RunStartup(app_.path(), boxes_);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].title, kAppTitle);
  EXPECT_EQ(boxes_.shown[0].icon, MsgIcon::None);
  EXPECT_NE(boxes_.shown[0].text.find("school.mdb"), std::string::npos) << boxes_.shown[0].text;
}

TEST_F(StartupTest, ChineseValuesAreTakenExactly) {
  test::WriteBytes(app_ / "Env/SysEnv3.ini",
                   test::Big5("[Env]\r\n報表檔路徑 = \\報表資料夾\r\n本機資料庫路徑=\\ldb\r\n本機資料庫名稱=\r\n"));
  StartupResult r = RunStartup(app_.path(), boxes_);
  EXPECT_EQ(r.settings.ReportPath, "\\報表資料夾");
  EXPECT_EQ(r.settings.LocalDbName, "");
  EXPECT_EQ(r.settings.ReportFileName[0], "*");
}

}  // namespace
}  // namespace zivozo
