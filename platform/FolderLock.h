#pragma once
// One run at a time per application folder: an exclusive lock on a lock file
// in the folder. The operating system holds it for the process that took it
// until it is released or the process ends, however it ends, so a run that
// died never leaves a lock behind.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace zivozo {

class FolderLock {
 public:
  // Takes the lock on `lockFile` (created if missing) at once, without
  // waiting, and writes `holder` with this process's number into it so that a
  // refused run can say who holds the folder. When another run holds it,
  // throws Failure(fail::FolderInUse) naming the folder and that run, and
  // writes nothing; any other failure (folder missing, not writable) throws
  // Failure with its own number.
  static FolderLock Acquire(const std::filesystem::path& lockFile, std::string_view holder);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();  // releases the lock; the file stays for the next run

 private:
  explicit FolderLock(std::intptr_t handle) : handle_(handle) {}
  void Release() noexcept;

  std::intptr_t handle_ = -1;  // the open lock file: a descriptor, or a Windows handle
};

}  // namespace zivozo
