#pragma once
// Putting a finished file in the place of another in one step.
#include <filesystem>
#include <system_error>

namespace zivozo {

// Renames `from` over `to`, replacing a file of that name (not called
// ReplaceFile, which windows.h makes a macro). On Windows the
// rename goes through to the disk before it returns (MoveFileExW with
// MOVEFILE_WRITE_THROUGH), so a removed medium holds the old or the new file,
// never half of one; elsewhere it is the file system's own atomic rename.
// `ec` tells a failure; `from` is then left in place.
void RenameOver(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

}  // namespace zivozo
