/*
 * Finds the running program's folder from the system's own record of its path, falling back to
 * argv0 made absolute.
 */
#include "platform/ExecutableFolder.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zivozo {

std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self;
#ifdef _WIN32
  wchar_t buffer[32768];
  DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  // An n equal to the buffer size means the path was cut short, so it is not used.
  if (n > 0 && n < std::size(buffer)) self = std::filesystem::path(std::wstring(buffer, n));
#else
  self = std::filesystem::read_symlink("/proc/self/exe", ec);
#endif
  if (self.empty() && argv0) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path();
}

}  // namespace zivozo
