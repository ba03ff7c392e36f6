#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/ProfileReader.h"

namespace zivozo {
namespace {

using test::Big5;

class ProfileReaderTest : public ::testing::Test {
 protected:
  std::string Read(std::string_view section, std::string_view key) {
    return GetProfileString(section, key, "*", file_);
  }
  void WriteIni(std::string_view utf8) { test::WriteBytes(file_, Big5(utf8)); }

  test::TempDir dir_;
  std::filesystem::path file_ = dir_ / "SysEnv3.ini";
};

TEST_F(ProfileReaderTest, MissingFileSectionOrKeyGivesDefault) {
  EXPECT_EQ(Read("Env", "使用者名稱"), "*");
  std::filesystem::create_directories(file_);  // a folder where the file should be
  EXPECT_EQ(Read("Env", "使用者名稱"), "*");
  std::filesystem::remove(file_);
  WriteIni("[ENV]\r\n使用者名稱=ADMIN\r\n\r\n");
  EXPECT_EQ(Read("LDB", "使用者名稱"), "*");
  EXPECT_EQ(Read("Env", "使用者密碼"), "*");
}

TEST_F(ProfileReaderTest, ReadsValuesAsTheFileHoldsThem) {
  WriteIni(
      "[ENV]\r\n"
      "使用者名稱=ADMIN\r\n"
      "使用者密碼=\r\n"
      "  本機資料庫路徑   =   \\資料夾\\ldb   \r\n"
      "Quoted=\"a b\"\r\n"
      "[LDB]\r\n"
      "項目2 = 3\r\n"
      "項目3 = \r\n"
      "\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Env", "使用者名稱", "ADMIN"},              // "[ENV]" is section Env
      {"env", "使用者密碼", ""},                   // present but empty: not "*"
      {"Env", "本機資料庫路徑", "\\資料夾\\ldb"},  // blanks around "=" and value dropped, Chinese exact
      {"Env", "quoted", "a b"},                    // key case ignored, quotes dropped
      {"LDB", "項目2", "3"},
      {"ldb", "項目3", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST_F(ProfileReaderTest, LongValueIsCutTo255Bytes) {
  std::string value(300, 'x');
  WriteIni("[Env]\r\nK=" + value + "\r\n");
  EXPECT_EQ(Read("Env", "K"), std::string(255, 'x'));

  // 127 Chinese characters are 254 bytes; the 128th would straddle byte 255 and
  // its lead byte alone is all that remains of it.
  std::string chinese;
  for (int i = 0; i < 150; ++i) chinese += "票";
  WriteIni("[Env]\r\nK=" + chinese + "\r\n");
  std::string got = Read("Env", "K");
  EXPECT_EQ(got.substr(0, 127 * 3), chinese.substr(0, 127 * 3));
  EXPECT_LE(cp950::ByteLength(got), 255u);
  EXPECT_GE(cp950::ByteLength(got), 254u);
}

TEST_F(ProfileReaderTest, LineFeedEndingsAndTrailingLineWithoutEnd) {
  WriteIni("[Env]\nA=1\nB=2");
  EXPECT_EQ(Read("Env", "A"), "1");
  EXPECT_EQ(Read("Env", "B"), "2");
}

}  // namespace
}  // namespace zivozo
