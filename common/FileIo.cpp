#include "common/FileIo.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <system_error>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/SystemError.h"
#include "platform/FileReplace.h"

namespace zivozo {
namespace fs = std::filesystem;
namespace {

fs::path TemporaryBeside(const fs::path& target) {
  static thread_local std::mt19937 rng{std::random_device{}()};
  auto name = target.filename().u8string();
  std::string suffix = ".tmp" + std::to_string(rng() % 1000000);
  return target.parent_path() / fs::path(u8"." + name + std::u8string(suffix.begin(), suffix.end()));
}

[[noreturn]] void ThrowFor(const std::error_code& ec, const std::string& what, const fs::path& path) {
  throw Failure(FailureNumberFor(ec), what + "「" + PathToUtf8(path) + "」：" + SystemErrorText(ec));
}

}  // namespace

int FailureNumberFor(const std::error_code& ec) {
  if (ec == std::errc::no_such_file_or_directory) return fail::FileNotFound;
  if (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system) return fail::PermissionDenied;
  if (ec == std::errc::io_error || ec == std::errc::no_space_on_device || ec == std::errc::no_such_device)
    return fail::DeviceIo;
  return fail::PathFileAccess;
}

Failure CurrentFailure() {
  try {
    throw;
  } catch (const Failure& f) {
    return f;
  } catch (const fs::filesystem_error& e) {
    return Failure(FailureNumberFor(e.code()), FilesystemErrorText(e));
  } catch (const std::bad_alloc&) {
    return Failure(fail::OutOfMemory, "記憶體不足");
  } catch (const std::exception& e) {
    return Failure(fail::Internal, e.what());
  } catch (...) {
    return Failure(fail::Internal, "未預期的錯誤");
  }
}

std::string ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) ThrowFor(std::make_error_code(std::errc::no_such_file_or_directory), "找不到檔案", path);
  std::ifstream in(path, std::ios::binary);
  if (!in) ThrowFor(std::error_code(errno ? errno : EIO, std::generic_category()), "無法開啟檔案", path);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) ThrowFor(std::make_error_code(std::errc::io_error), "無法讀取檔案", path);
  return data;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  fs::path tmp = TemporaryBeside(path);
  {
    errno = 0;
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) ThrowFor(std::error_code(errno ? errno : EACCES, std::generic_category()), "無法建立檔案", path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    bool ok = static_cast<bool>(out);
    int err = errno;
    out.close();
    if (!ok || out.fail()) {
      std::error_code ignore;
      fs::remove(tmp, ignore);
      ThrowFor(std::error_code(err ? err : EIO, std::generic_category()), "無法寫入檔案", path);
    }
  }
  std::error_code ec;
  ReplaceFile(tmp, path, ec);
  if (ec) {
    std::error_code ignore;
    fs::remove(tmp, ignore);
    ThrowFor(ec, "無法寫入檔案", path);
  }
}

void CopyFileAtomically(const fs::path& from, const fs::path& to) {
  fs::path tmp = TemporaryBeside(to);
  std::error_code ec;
  fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
  if (!ec) ReplaceFile(tmp, to, ec);
  if (ec) {
    std::error_code ignore;
    fs::remove(tmp, ignore);
    ThrowFor(ec, "無法複製到", to);
  }
}

}  // namespace zivozo

#include "common/Cp950.h"

namespace zivozo {

std::string EncodeLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    out += cp950::Encode(line);
    out += "\r\n";
  }
  return out;
}

}  // namespace zivozo
