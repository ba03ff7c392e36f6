/*
 * Locates and fills the transfile folder of an application folder: membership compares resolved
 * paths, and the copy goes under the file's bare name through an atomic file copy.
 */
#include "text/TransferFolder.h"

#include <system_error>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/SystemError.h"

namespace zivozo {
namespace fs = std::filesystem;

bool IsInTransferFolder(const fs::path& appDir, const fs::path& file) {
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(AppPaths{appDir}.transferDir(), ec);
  // A folder or file that cannot be resolved counts as outside, never as an error.
  if (ec) return false;
  const fs::path parent = fs::weakly_canonical(file, ec).parent_path();
  return !ec && parent == folder;
}

fs::path TransferFolderCopy(const fs::path& appDir, const fs::path& file) {
  return AppPaths{appDir}.transferDir() / file.filename();
}

void CopyIntoTransferFolder(const fs::path& appDir, const fs::path& file) {
  const fs::path folder = AppPaths{appDir}.transferDir();
  std::error_code ec;
  // create_directories reports no error when the folder already exists.
  fs::create_directories(folder, ec);
  if (ec) throw Failure(FailureNumberFor(ec), "無法建立資料夾「" + PathToUtf8(folder) + "」：" + SystemErrorText(ec));
  CopyFileAtomically(file, TransferFolderCopy(appDir, file));
}

}  // namespace zivozo
