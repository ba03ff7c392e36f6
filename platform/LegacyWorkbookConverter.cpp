#include "platform/LegacyWorkbookConverter.h"

#include <cerrno>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
extern char** environ;
#endif

namespace zivozo {
namespace fs = std::filesystem;
namespace {

// A fresh folder under the system's temporary folder, removed with all it holds.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device rd;
    for (int attempt = 0;; ++attempt) {
      path_ = fs::temp_directory_path() / ("zivozo-xls-" + std::to_string(rd()) + std::to_string(rd()));
      std::error_code ec;
      if (fs::create_directory(path_, ec)) break;
      if (attempt == 10)
        throw Failure(fail::ConversionFailed, "無法建立暫存資料夾「" + PathToUtf8(path_) + "」：" + ec.message());
    }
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

enum class RunResult { Finished, TimedOut };

#ifdef _WIN32

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// One argument quoted as the C run-time's command-line parser reads it back.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// The program found on the search path, else LibreOffice's usual place under
// the programs folder (its installer does not add itself to the search path);
// empty when neither holds it, and CreateProcessW then searches as it does.
std::wstring FindProgram(const std::wstring& program) {
  wchar_t found[MAX_PATH];
  DWORD n = SearchPathW(nullptr, program.c_str(), L".exe", MAX_PATH, found, nullptr);
  if (n > 0 && n < MAX_PATH) return found;
  wchar_t programs[MAX_PATH];
  n = GetEnvironmentVariableW(L"ProgramFiles", programs, MAX_PATH);
  if (program != L"soffice" || n == 0 || n >= MAX_PATH) return {};
  std::wstring candidate = std::wstring(programs) + L"\\LibreOffice\\program\\soffice.exe";
  return GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES ? candidate : std::wstring();
}

RunResult Run(const std::vector<std::string>& args, std::chrono::milliseconds timeout, const std::string& what) {
  std::wstring program = FindProgram(Wide(args.front()));
  std::wstring line;
  for (const auto& a : args) {
    if (!line.empty()) line += L' ';
    AppendQuoted(line, Wide(a));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process))
    throw Failure(fail::ConversionFailed, "無法啟動 LibreOffice（" + args.front() + "）轉換「" + what + "」");
  CloseHandle(process.hThread);
  DWORD waited = WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout.count()));
  if (waited != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  CloseHandle(process.hProcess);
  return waited == WAIT_OBJECT_0 ? RunResult::Finished : RunResult::TimedOut;
}

#else

// Runs the program in a process group of its own (so that a time-out ends its
// helpers too), with no input and its output discarded.
RunResult Run(const std::vector<std::string>& args, std::chrono::milliseconds timeout, const std::string& what) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);

  pid_t pid = 0;
  int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0)
    throw Failure(fail::ConversionFailed,
                  "無法啟動 LibreOffice（" + args.front() + "）轉換「" + what + "」：" + std::strerror(error));

  auto deadline = std::chrono::steady_clock::now() + timeout;
  RunResult result = RunResult::Finished;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      result = RunResult::TimedOut;
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(-pid, SIGKILL);  // helpers it may have left behind
  return result;
}

#endif

}  // namespace

std::string ConvertLegacyWorkbook(const fs::path& source, const LegacyConverterSettings& settings) {
  std::string what = PathToUtf8(source.filename());
  ScratchFolder scratch;
  // The converter works on a copy under a plain name: the output's name is
  // then known, and whatever the converter leaves beside its input (lock
  // files) stays in the scratch folder.
  fs::path input = scratch.path() / "input.xls";
  fs::path outFolder = scratch.path() / "out";
  std::error_code ec;
  fs::copy_file(source, input, ec);
  if (ec) throw Failure(FailureNumberFor(ec), "無法讀取「" + what + "」：" + ec.message());
  fs::create_directory(outFolder, ec);

  std::vector<std::string> args = {settings.program,
                                   "--headless",
                                   "--norestore",
                                   "--nologo",
                                   "-env:UserInstallation=" + FileUrl(scratch.path() / "profile"),
                                   "--convert-to",
                                   "xlsx",
                                   "--outdir",
                                   PathToUtf8(outFolder),
                                   PathToUtf8(input)};
  if (Run(args, settings.timeout, what) == RunResult::TimedOut)
    throw Failure(fail::ConversionFailed, "LibreOffice 轉換「" + what + "」逾時（" +
                                              std::to_string(settings.timeout.count() / 1000) + " 秒），已中止");
  fs::path output = outFolder / "input.xlsx";
  if (!fs::is_regular_file(output, ec))
    throw Failure(fail::ConversionFailed, "LibreOffice 無法轉換「" + what + "」，它可能不是有效的 Excel 活頁簿");
  return ReadWholeFile(output);
}

}  // namespace zivozo
