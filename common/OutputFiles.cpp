/*
 * Decides whether a user-named output path may be written and whether a written PDF is complete.
 * RefusalOfOutputTarget compares the target with the protected files from ApplicationFiles through
 * SameFile, then refuses anything existing that is not a regular file. RefusalOfPdfTarget lets a
 * PDF replace only an existing PDF, judged by its first bytes through Head. IsWholePdfFile checks
 * both ends of a finished file. RemoveLeftoversOfCutOffRuns clears the temporary files that
 * interrupted runs left for the names the program writes.
 */
#include "common/OutputFiles.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "common/FileIo.h"

namespace zivozo {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPdfStart = "%PDF-";
constexpr std::string_view kPdfEnd = "%%EOF";

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // equivalent answers only for paths that both exist; for a target not yet created, the fallback
  // compares the resolved absolute paths.
  if (fs::equivalent(a, b, ec)) return true;
  const fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
  // Any error while resolving counts as a different file.
  if (ec) return false;
  const fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !ec && left == right;
}

// The first `count` bytes of the file, or fewer when it is shorter.
std::string Head(const fs::path& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty result, since nothing is read and gcount is 0.
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

std::vector<ProtectedFile> ApplicationFiles(const AppPaths& paths) {
  return {
      {paths.temporaryBc7(), "程式資料夾中的 BC7"},
      {paths.detailList(), "磁片明細檔 dskdtl.txt"},
      {paths.database(), "資料庫"},
      {paths.sysEnvIni(), "設定檔 SysEnv3.ini"},
      {paths.idPassIni(), "設定檔 IdPass3.ini"},
      {paths.excelMappingIni(), "設定檔 scldata.ini"},
      {paths.textPositionsIni(), "設定檔 scldata1.ini"},
      {paths.errLog(), "錯誤記錄檔 ErrLog.txt"},
      {paths.folderLock(), "程式資料夾的鎖定檔"},
  };
}

void RemoveLeftoversOfCutOffRuns(const AppPaths& paths) {
  // Each folder is searched only for the names written there: the application folder for its own
  // files, the Env folder for the two settings files.
  RemoveLeftoverTemporaryFiles(paths.appDir,
                               {"BC7", "dskdtl.txt", "dskdtl.pdf", "scldata.ini", "scldata1.ini", "ErrLog.txt"});
  RemoveLeftoverTemporaryFiles(paths.envDir(), {"SysEnv3.ini", "IdPass3.ini"});
}

std::string RefusalOfOutputTarget(const fs::path& target, const std::vector<ProtectedFile>& protectedFiles) {
  const std::string shown = "「" + PathToUtf8(target) + "」";
  for (const ProtectedFile& file : protectedFiles) {
    // The first protected file that matches decides the message, for example 「…」是資料庫，不可寫入.
    if (SameFile(target, file.path)) return shown + "是" + file.name + "，不可寫入";
  }
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  // A missing target, or one whose status cannot be read, is allowed.
  if (fs::exists(status) && !fs::is_regular_file(status)) return shown + "不是一般檔案，不可寫入";
  return {};
}

std::string RefusalOfPdfTarget(const fs::path& target) {
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  // Nothing at the target, or a status that cannot be read, means nothing would be replaced.
  if (!fs::exists(status)) return {};
  // A file shorter than five bytes gives a shorter head, so it is refused as well.
  if (!fs::is_regular_file(status) || Head(target, kPdfStart.size()) != kPdfStart) {
    return "「" + PathToUtf8(target) + "」已存在且不是 PDF 檔，不予取代";
  }
  return {};
}

bool IsWholePdfFile(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  // The file must hold at least 10 bytes: the 5-byte head plus the 5-byte end marker.
  if (ec || size < kPdfStart.size() + kPdfEnd.size() || Head(path, kPdfStart.size()) != kPdfStart) return false;
  constexpr std::size_t kTail = 64;
  std::ifstream in(path, std::ios::binary);
  // Only the last 64 bytes are read; a 40-byte file is read whole from offset 0.
  const std::uintmax_t from = size > kTail ? size - kTail : 0;
  in.seekg(static_cast<std::streamoff>(from));
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  if (!in) return false;
  // Trailing line ends, spaces and tabs are dropped; a tail made of nothing else becomes empty,
  // because npos + 1 wraps to 0.
  tail.erase(tail.find_last_not_of("\r\n \t") + 1);
  if (tail.size() < kPdfEnd.size() || tail.compare(tail.size() - kPdfEnd.size(), kPdfEnd.size(), kPdfEnd) != 0)
    return false;
  // "%%EOF" stands on a line of its own.
  const std::size_t before = tail.size() - kPdfEnd.size();
  // After trimming, a file ending in a newline, then %%EOF, then CR LF has the newline before the
  // marker and passes, while one ending x%%EOF fails.
  return before == 0 || tail[before - 1] == '\n' || tail[before - 1] == '\r';
}

}  // namespace zivozo
