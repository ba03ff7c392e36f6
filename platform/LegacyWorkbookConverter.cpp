#include "platform/LegacyWorkbookConverter.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/SystemError.h"
#include "platform/ChildProcess.h"

namespace zivozo {
namespace fs = std::filesystem;
namespace {

// The system's temporary folder; a missing or unusable one is a failure with
// a message, not an exception of the file-system library.
fs::path TemporaryFolder(const std::string& what) {
  std::error_code ec;
  fs::path folder = fs::temp_directory_path(ec);
  if (!ec && fs::is_directory(folder, ec)) return folder;
  std::string text = "暫存資料夾無法使用";
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr) text += "（TMPDIR=" + std::string(tmpdir) + "）";
  if (ec) text += "：" + SystemErrorText(ec);
  throw Failure(fail::PathNotFound, text + "，無法轉換「" + what + "」");
}

// Removes the scratch folders of conversions whose process no longer runs
// (a program killed in the middle of one), found by their names. A folder is
// removed only when it is older than `age` too (no conversion lasts longer
// than its time-out), so that the folder of a running conversion whose
// process this one cannot see (another container sharing the folder) stays.
void RemoveAbandonedFolders(const fs::path& temporary, std::chrono::milliseconds age) {
  std::error_code ec;
  const std::string prefix = kConverterFolderPrefix;
  const auto before = fs::file_time_type::clock::now() - age;
  for (fs::directory_iterator it(temporary, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    char* stop = nullptr;
    const long pid = std::strtol(rest.c_str(), &stop, 10);
    if (stop == rest.c_str() || *stop != '-' || ProcessIsRunning(pid)) continue;
    std::error_code timeError;
    const auto written = fs::last_write_time(it->path(), timeError);
    if (timeError || written > before) continue;
    std::error_code ignore;
    fs::remove_all(it->path(), ignore);
  }
}

// A fresh private folder under the temporary folder, removed with all it holds.
class ScratchFolder {
 public:
  ScratchFolder(const fs::path& temporary, const std::string& what) {
    std::random_device rd;
    const std::string owner = kConverterFolderPrefix + std::to_string(CurrentProcessId()) + "-";
    std::error_code ec;
    for (int attempt = 0; attempt < 10; ++attempt) {
      path_ = temporary / (owner + std::to_string(rd()) + std::to_string(rd()));
      if (CreatePrivateFolder(path_, ec)) return;
    }
    throw Failure(FailureNumberFor(ec), "無法建立暫存資料夾「" + PathToUtf8(path_) + "」：" + SystemErrorText(ec) +
                                            "，無法轉換「" + what + "」");
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The file URL of an absolute path, every byte outside the plain URL
// characters percent-encoded.
std::string FileUrl(const fs::path& path) {
  auto u8 = path.generic_u8string();
  std::string url = "file://";
  if (u8.empty() || u8.front() != u8'/') url += '/';  // "C:/..." on Windows
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char8_t c8 : u8) {
    auto c = static_cast<unsigned char>(c8);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        std::string_view("-._~/:").find(static_cast<char>(c)) != std::string_view::npos) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

// The first bytes of a file (at most 16).
std::string FileHead(const fs::path& path, const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  char buffer[16];
  in.read(buffer, sizeof buffer);
  if (in.bad() || (!in && !in.eof())) throw Failure(fail::PathFileAccess, "無法讀取「" + what + "」");
  return std::string(buffer, static_cast<std::size_t>(in.gcount()));
}

}  // namespace

bool LegacyConverterAvailable(const LegacyConverterSettings& settings) {
  return FindProgram(settings.program).has_value();
}

std::string LegacyImportFilter(std::string_view head) {
  auto byte = [&](std::size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
  // A worksheet of Excel 2.x to 5.0 outside a compound file: a BIFF stream
  // that opens with its BOF record (id 0x0009, 0x0209, 0x0409 or 0x0809),
  // then the record's length.
  if (head.size() >= 8 && byte(0) == 0x09 && byte(3) == 0 && byte(2) >= 4 && byte(2) <= 32) {
    if (byte(1) == 0x00 || byte(1) == 0x02 || byte(1) == 0x04) return "MS Excel 4.0";
    if (byte(1) == 0x08) return "MS Excel 5.0/95";
  }
  if (head.starts_with("PK\x03\x04")) return "Calc MS Excel 2007 Binary";
  return {};
}

std::string ConvertLegacyWorkbook(const fs::path& source, const LegacyConverterSettings& settings) {
  const std::string what = PathToUtf8(source.filename());
  const std::string filter = LegacyImportFilter(FileHead(source, what));
  if (filter.empty()) throw Failure(fail::ConversionFailed, "「" + what + "」不是可轉換的 Excel 活頁簿，它可能已損壞");

  const fs::path temporary = TemporaryFolder(what);
  RemoveAbandonedFolders(temporary, settings.timeout + std::chrono::minutes(1));
  ScratchFolder scratch(temporary, what);
  // The converter works on a copy under a plain name: the output's name is
  // then known, and whatever the converter leaves beside its input (lock
  // files) stays in the scratch folder.
  const fs::path input = scratch.path() / "input";
  const fs::path outFolder = scratch.path() / "out";
  std::error_code ec;
  fs::copy_file(source, input, ec);
  if (ec) throw Failure(FailureNumberFor(ec), "無法讀取「" + what + "」：" + SystemErrorText(ec));
  fs::create_directory(outFolder, ec);
  if (ec)
    throw Failure(FailureNumberFor(ec), "無法建立暫存資料夾「" + PathToUtf8(outFolder) + "」：" + SystemErrorText(ec));

  const std::vector<std::string> args = {settings.program,
                                         "--headless",
                                         "--norestore",
                                         "--nologo",
                                         "--nolockcheck",
                                         "-env:UserInstallation=" + FileUrl(scratch.path() / "profile"),
                                         "--infilter=" + filter,
                                         "--convert-to",
                                         "xlsx:Calc MS Excel 2007 XML",
                                         "--outdir",
                                         PathToUtf8(outFolder),
                                         PathToUtf8(input)};
  const ChildRun run = RunChild(args, settings.timeout, scratch.path());
  switch (run.outcome) {
    case ChildOutcome::NotStarted:
      throw Failure(fail::ConversionFailed,
                    "無法啟動 LibreOffice（" + settings.program + "）轉換「" + what + "」：" + run.problem);
    case ChildOutcome::TimedOut:
      throw Failure(fail::ConversionFailed, "LibreOffice 轉換「" + what + "」逾時（" +
                                                std::to_string(settings.timeout.count() / 1000) + " 秒），已中止");
    case ChildOutcome::Finished:
      break;
  }
  const fs::path output = outFolder / "input.xlsx";
  if (!fs::is_regular_file(output, ec))
    throw Failure(fail::ConversionFailed, "LibreOffice 無法轉換「" + what + "」，它可能不是有效的 Excel 活頁簿");
  if (fs::file_size(output, ec) > settings.maxOutputBytes || ec)
    throw Failure(fail::ConversionFailed, "LibreOffice 轉換「" + what + "」的結果過大，無法讀取");
  return ReadWholeFile(output);
}

}  // namespace zivozo
