#include "platform/FileReplace.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zivozo {

#ifdef _WIN32
namespace {

// The system's error as the portable condition the callers look for (a
// missing file, no permission, a full or missing medium), else as it is.
std::error_code FromWindowsError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_NOT_READY:
      return std::make_error_code(std::errc::no_such_device);
    default:
      return std::error_code(static_cast<int>(error), std::system_category());
  }
}

}  // namespace
#endif

void RenameOver(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
#ifdef _WIN32
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ec.clear();
  } else {
    ec = FromWindowsError(GetLastError());
  }
#else
  std::filesystem::rename(from, to, ec);
#endif
}

}  // namespace zivozo
