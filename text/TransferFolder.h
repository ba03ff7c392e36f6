#pragma once
// The folder transfile of the application folder, from which the text import
// reads: whether a chosen file is in it, and putting a copy of one there.
#include <filesystem>

namespace zivozo {

// Whether `file` lies directly in folder transfile of `appDir` (links and
// relative parts resolved).
bool IsInTransferFolder(const std::filesystem::path& appDir, const std::filesystem::path& file);

// Where a copy of `file` goes in transfile: the same bare name.
std::filesystem::path TransferFolderCopy(const std::filesystem::path& appDir, const std::filesystem::path& file);

// Copies `file` into transfile under its own name, safely: an earlier file of
// that name is replaced only by a complete copy. Creates transfile when it is
// missing. Throws Failure when the copy cannot be made.
void CopyIntoTransferFolder(const std::filesystem::path& appDir, const std::filesystem::path& file);

}  // namespace zivozo
