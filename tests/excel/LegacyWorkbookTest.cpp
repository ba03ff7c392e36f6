#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "excel/Workbook.h"
#include "excel/WorkbookFixture.h"
#include "platform/LegacyWorkbookConverter.h"

namespace zivozo {
namespace {
namespace fs = std::filesystem;

// Points the system's temporary folder at a folder of the test's own while it
// lives, so the converter's scratch folders can be seen (and seen to be gone).
class OwnTemporaryFolder : public test::TempDir {
 public:
  OwnTemporaryFolder() {
    const char* earlier = std::getenv("TMPDIR");
    if (earlier != nullptr) earlier_ = earlier;
    setenv("TMPDIR", path().c_str(), 1);
  }
  ~OwnTemporaryFolder() {
    if (earlier_) {
      setenv("TMPDIR", earlier_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> earlier_;
};

bool IsEmptyFolder(const fs::path& path) { return fs::directory_iterator(path) == fs::directory_iterator(); }

// A stand-in for the converter: a shell script with the given body.
std::string FakeConverter(const test::TempDir& dir, const std::string& body) {
  auto path = dir / "fake-soffice";
  test::WriteBytes(path, "#!/bin/sh\n" + body + "\n");
  fs::permissions(path, fs::perms::owner_all);
  return path.string();
}

void ExpectConversionFailure(const fs::path& source, const LegacyConverterSettings& settings, const char* words) {
  try {
    ConvertLegacyWorkbook(source, settings);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), fail::ConversionFailed) << f.description();
    EXPECT_NE(f.description().find("舊.xls"), std::string::npos) << f.description();
    EXPECT_NE(f.description().find(words), std::string::npos) << f.description();
  }
}

TEST(LegacyWorkbookConverter, FailuresNameTheFileAndLeaveNoScratchFolder) {
  test::TempDir scripts, files;
  OwnTemporaryFolder temporary;
  test::WriteBytes(files / "舊.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  ExpectConversionFailure(files / "舊.xls", {.program = "zivozo-no-such-converter"}, "無法啟動");
  ExpectConversionFailure(files / "舊.xls", {.program = FakeConverter(scripts, "exit 0")}, "無法轉換");
  ExpectConversionFailure(files / "舊.xls",
                          {.program = FakeConverter(scripts, "sleep 30"), .timeout = std::chrono::milliseconds(300)},
                          "逾時");
  EXPECT_TRUE(IsEmptyFolder(temporary.path()));
}

// The legacy format read end to end: a workbook written as .xlsx, turned into
// .xls by LibreOffice, and opened by content under a name without extension.
TEST(LegacyWorkbookConverter, OpensAnXlsWorkbookThroughLibreOffice) {
  test::TempDir dir;
  test::WriteFixtureWorkbook(dir / "notes.xlsx");
  std::string command = "cd '" + dir.path().string() +
                        "' && soffice --headless --norestore '-env:UserInstallation=file://" + dir.path().string() +
                        "/profile' --convert-to xls notes.xlsx >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  fs::rename(dir / "notes.xls", dir / "客戶資料");

  OwnTemporaryFolder temporary;
  auto book = OpenWorkbook(dir / "客戶資料");
  EXPECT_EQ(book->SheetNames(), (std::vector<std::string>{"乙表", "甲表", "Sheet2"}));
  auto sheet = book->LoadSheet("乙表");
  EXPECT_EQ(sheet->LastRow(), 7);
  EXPECT_EQ(CellText(sheet->Cell(1, 1), 1, 1), "票據號碼");
  EXPECT_EQ(CellText(sheet->Cell(2, 2), 2, 2), "2011/5/3");
  EXPECT_EQ(CellText(sheet->Cell(2, 3), 2, 3), "12345678901234");
  EXPECT_EQ(CellText(sheet->Cell(2, 4), 2, 4), "1500.75");
  EXPECT_EQ(CellText(sheet->Cell(2, 5), 2, 5), "台北市　分行");
  EXPECT_EQ(CellText(sheet->Cell(5, 2), 5, 2), "2011/5/3");
  EXPECT_EQ(CellText(sheet->Cell(5, 5), 5, 5), "TRUE");
  EXPECT_EQ(sheet->Cell(3, 1).kind, CellValue::Kind::Empty);
  EXPECT_EQ(book->LoadSheet("甲表")->LastRow(), 6);
  EXPECT_TRUE(IsEmptyFolder(temporary.path()));
}

}  // namespace
}  // namespace zivozo
