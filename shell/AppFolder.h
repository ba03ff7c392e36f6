#pragma once
// Lays out the files of a fresh installation in an application folder.
#include <filesystem>

namespace zivozo {

// The initial credentials of a fresh installation.
inline constexpr const char* kInitialUserName = "ADMIN";
inline constexpr const char* kInitialPassword = "1234";

// Creates whatever of these is missing, and never touches what exists:
// Env/SysEnv3.ini, Env/IdPass3.ini, ldb/school.mdb (empty tables), transfile/.
// Throws Failure when a file cannot be made.
void LayOutApplicationFolder(const std::filesystem::path& appDir);

}  // namespace zivozo
