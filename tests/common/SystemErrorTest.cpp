// The operating system's errors reach the user's messages in Chinese, never in
// the system's English.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "TestSupport.h"
#include "common/AppPaths.h"
#include "common/FileIo.h"
#include "common/SystemError.h"

namespace zivozo {
namespace {

// The errors a run meets on disks and diskettes, as the system reports them.
TEST(SystemError, TheErrorsOfDisksAndFilesInChinese) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {ENOSPC, "磁碟空間不足"},  {EROFS, "唯讀的磁碟，無法寫入"}, {EACCES, "沒有存取權限"},
      {EPERM, "沒有存取權限"},   {ENOENT, "找不到檔案或資料夾"},  {EISDIR, "這是資料夾，不是檔案"},
      {EBUSY, "檔案正在使用中"}, {ETXTBSY, "檔案正在使用中"},     {EIO, "磁碟機存取錯誤（輸入/輸出錯誤）"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrnoText(c.error), c.text) << c.error;
#ifndef _WIN32
    // Here the system's own codes are errno values: the file-system library reports them so.
    EXPECT_EQ(SystemErrorText(std::error_code(c.error, std::system_category())), c.text) << c.error;
#endif
  }
  // An error without a text of its own still says that it is one, with its number.
  EXPECT_EQ(SystemErrorText(std::make_error_code(std::errc::protocol_error)).rfind("系統錯誤 ", 0), 0u);
}

TEST(SystemError, FailuresOfFileOperationsCarryTheChineseText) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "taken/inner");
  try {
    WriteFileAtomically(dir / "taken", "x");
    FAIL() << "a folder was replaced by a file";
  } catch (const Failure& f) {
    EXPECT_NE(f.description().find("這是資料夾，不是檔案"), std::string::npos) << f.description();
    EXPECT_EQ(f.description().find("directory"), std::string::npos) << f.description();
  }

  // An exception of the file-system library, as CurrentFailure turns it into a Failure.
  try {
    std::filesystem::copy_file(dir / "missing", dir / "copy");
    FAIL() << "a missing file was copied";
  } catch (...) {
    const Failure f = CurrentFailure();
    EXPECT_EQ(f.number(), fail::FileNotFound);
    EXPECT_EQ(f.description(), "檔案作業失敗「" + PathToUtf8(dir / "missing") + "」「" + PathToUtf8(dir / "copy") +
                                   "」：找不到檔案或資料夾");
  }
}

}  // namespace
}  // namespace zivozo
