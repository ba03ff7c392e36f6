#include "platform/FolderLock.h"

#include <string>
#include <system_error>
#include <utility>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/SystemError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace zivozo {
namespace {

constexpr std::size_t kHolderBytes = 200;  // more than any holder text written here

[[noreturn]] void ThrowInUse(const std::filesystem::path& lockFile, std::string holder) {
  // Only what a holder wrote is shown: one line, without stray line ends.
  holder = holder.substr(0, holder.find_first_of("\r\n"));
  const std::string who = holder.empty() ? "另一個程式" : "另一個程式（" + holder + "）";
  throw Failure(fail::FolderInUse,
                who + "正在使用程式資料夾「" + PathToUtf8(lockFile.parent_path()) + "」，請等它結束後再試。");
}

[[noreturn]] void ThrowSystem(const std::filesystem::path& lockFile, const std::error_code& ec) {
  if (ec == std::errc::no_such_file_or_directory) {
    throw Failure(fail::PathNotFound, "找不到程式資料夾「" + PathToUtf8(lockFile.parent_path()) + "」");
  }
  throw Failure(FailureNumberFor(ec), "無法鎖定程式資料夾「" + PathToUtf8(lockFile.parent_path()) + "」（鎖定檔「" +
                                          PathToUtf8(lockFile.filename()) + "」）：" + SystemErrorText(ec));
}

}  // namespace

#ifdef _WIN32

namespace {
// The lock covers one byte far past the holder text, so a refused run can
// still read that text.
OVERLAPPED LockRange() {
  OVERLAPPED range{};
  range.OffsetHigh = 1;
  return range;
}
}  // namespace

FolderLock FolderLock::Acquire(const std::filesystem::path& lockFile, std::string_view holder) {
  // Not inherited by child processes: a converter started by this run must
  // not keep the folder locked after the run ends.
  HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    ThrowSystem(lockFile, std::error_code(static_cast<int>(GetLastError()), std::system_category()));
  OVERLAPPED range = LockRange();
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range)) {
    const DWORD error = GetLastError();
    std::string text;
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
      char buffer[kHolderBytes];
      DWORD read = 0;
      if (ReadFile(file, buffer, sizeof buffer, &read, nullptr)) text.assign(buffer, read);
      CloseHandle(file);
      ThrowInUse(lockFile, std::move(text));
    }
    CloseHandle(file);
    ThrowSystem(lockFile, std::error_code(static_cast<int>(error), std::system_category()));
  }
  const std::string text = std::string(holder) + "，程序編號 " + std::to_string(GetCurrentProcessId()) + "\r\n";
  DWORD written = 0;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  SetEndOfFile(file);
  return FolderLock(reinterpret_cast<std::intptr_t>(file));
}

void FolderLock::Release() noexcept {
  if (handle_ == -1) return;
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
  OVERLAPPED range = LockRange();
  UnlockFileEx(file, 0, 1, 0, &range);
  CloseHandle(file);
  handle_ = -1;
}

#else

FolderLock FolderLock::Acquire(const std::filesystem::path& lockFile, std::string_view holder) {
  // flock belongs to this open file, not to the process: a second take in the
  // same process is refused as well, and closing some other descriptor of
  // the file never drops it. Close-on-exec keeps it out of child processes;
  // a lock file that is a link is refused rather than followed.
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) ThrowSystem(lockFile, std::error_code(errno, std::generic_category()));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      char buffer[kHolderBytes];
      const ssize_t read = ::pread(fd, buffer, sizeof buffer, 0);
      ::close(fd);
      ThrowInUse(lockFile, read > 0 ? std::string(buffer, static_cast<std::size_t>(read)) : std::string());
    }
    ::close(fd);
    ThrowSystem(lockFile, std::error_code(error, std::generic_category()));
  }
  // Who holds the folder is only told to a refused run; failing to write it
  // takes nothing from the lock itself.
  const std::string text = std::string(holder) + "，程序編號 " + std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
  }
  return FolderLock(fd);
}

void FolderLock::Release() noexcept {
  if (handle_ == -1) return;
  ::close(static_cast<int>(handle_));  // closing the only descriptor of this open file drops the lock
  handle_ = -1;
}

#endif

FolderLock::FolderLock(FolderLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() { Release(); }

}  // namespace zivozo
