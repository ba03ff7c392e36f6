// The lock that keeps a second run off an application folder. Other
// processes are forked where the test is about them: the lock belongs to the
// open file, so a second take in this process is refused just the same.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "TestSupport.h"
#include "common/AppPaths.h"
#include "platform/FolderLock.h"

namespace zivozo {
namespace {

std::string Holder(const std::string& name, pid_t pid) { return name + "，程序編號 " + std::to_string(pid) + "\n"; }

TEST(FolderLockTest, SecondTakeIsRefusedNamingTheHolderAndWritesNothing) {
  test::TempDir dir;
  const auto lockFile = dir / "zivozo.lock";
  {
    FolderLock first = FolderLock::Acquire(lockFile, "bc7conv");
    EXPECT_EQ(test::ReadBytes(lockFile), Holder("bc7conv", ::getpid()));
    try {
      FolderLock::Acquire(lockFile, "託收票據系統");
      ADD_FAILURE() << "a second run took the folder";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), fail::FolderInUse);
      EXPECT_EQ(f.description(), "另一個程式（bc7conv，程序編號 " + std::to_string(::getpid()) +
                                     "）正在使用程式資料夾「" + PathToUtf8(dir.path()) + "」，請等它結束後再試。");
    }
    EXPECT_EQ(test::ReadBytes(lockFile), Holder("bc7conv", ::getpid()));
    FolderLock moved = std::move(first);  // moving hands the lock on, it does not drop it
    EXPECT_FAILURE(FolderLock::Acquire(lockFile, "x"), fail::FolderInUse);
  }
  EXPECT_NO_THROW(FolderLock::Acquire(lockFile, "託收票據系統"));
}

TEST(FolderLockTest, TwoFoldersNeverBlockEachOther) {
  test::TempDir one, two;
  FolderLock a = FolderLock::Acquire(one / "zivozo.lock", "bc7conv");
  EXPECT_NO_THROW(FolderLock b = FolderLock::Acquire(two / "zivozo.lock", "bc7conv"));
}

TEST(FolderLockTest, TheSystemReleasesTheLockOfAKilledRun) {
  test::TempDir dir;
  const auto lockFile = dir / "zivozo.lock";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      FolderLock held = FolderLock::Acquire(lockFile, "bc7conv");
      [[maybe_unused]] ssize_t n = ::write(ready[1], "1", 1);
      ::pause();
    } catch (...) {
    }
    ::_exit(1);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  try {
    FolderLock::Acquire(lockFile, "x");
    ADD_FAILURE() << "the folder of a running process was taken";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), fail::FolderInUse);
    EXPECT_NE(f.description().find("bc7conv，程序編號 " + std::to_string(child)), std::string::npos);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_NO_THROW(FolderLock::Acquire(lockFile, "x"));
}

TEST(FolderLockTest, MissingFolderAndALinkInPlaceOfTheLockFileAreRefused) {
  test::TempDir dir;
  try {
    FolderLock::Acquire(dir / "none/zivozo.lock", "x");
    ADD_FAILURE() << "locked a missing folder";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), fail::PathNotFound);
    EXPECT_EQ(f.description(), "找不到程式資料夾「" + PathToUtf8(dir / "none") + "」");
  }
  // The holder text is never written through a link into some other file.
  test::WriteBytes(dir / "precious.txt", "keep");
  std::filesystem::create_symlink(dir / "precious.txt", dir / "zivozo.lock");
  EXPECT_FAILURE(FolderLock::Acquire(dir / "zivozo.lock", "x"), fail::PathFileAccess);
  EXPECT_EQ(test::ReadBytes(dir / "precious.txt"), "keep");
}

}  // namespace
}  // namespace zivozo
