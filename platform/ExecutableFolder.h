#pragma once
#include <filesystem>

namespace zivozo {

// The folder of the running program, as the system reports it; `argv0` serves
// where the system cannot tell.
std::filesystem::path ExecutableFolder(const char* argv0);

}  // namespace zivozo
