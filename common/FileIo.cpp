/*
 * Reads whole files and replaces files only through a temporary file beside the target, renamed
 * over it once complete. AtomicFileWriter and CopyUnderTemporaryName both take a name from
 * TemporaryNameBeside and check that the bytes that landed match what was meant before calling
 * RenameOver. On any failure they remove the temporary file, so the target stays as it was.
 * IsTemporaryNameOf recognises those names, so RemoveLeftoverTemporaryFiles can clear what an
 * interrupted run left. FailureNumberFor turns system error codes into Failure numbers,
 * CurrentFailure turns a caught exception into a Failure, and EncodeLines gives the code page 950
 * bytes such writes take.
 */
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

constexpr std::string_view kTemporaryMark = ".tmp";
// At most this many digits follow the mark, since rng() % 1000000 never exceeds 999999.
constexpr std::size_t kTemporaryDigits = 6;

// Every message names the path and appends the system's text for the code, such as
// 無法寫入檔案「…」：reason, with the number chosen by FailureNumberFor.
[[noreturn]] void ThrowFor(const std::error_code& ec, const std::string& what, const fs::path& path) {
  throw Failure(FailureNumberFor(ec), what + "「" + PathToUtf8(path) + "」：" + SystemErrorText(ec));
}

// Refuses a target that exists and is no regular file: renaming over it would
// replace a folder or a device node with a plain file.
void CheckReplaceable(const fs::path& target) {
  // A missing target, or one whose status cannot be read, passes, since an absent file may be
  // created.
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  // A folder is reported through the is_a_directory code, which FailureNumberFor maps to
  // fail::PathFileAccess (75).
  if (fs::is_directory(status)) ThrowFor(std::make_error_code(std::errc::is_a_directory), "無法寫入檔案", target);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    throw Failure(fail::PathFileAccess, "「" + PathToUtf8(target) + "」不是一般檔案，不予取代");
  }
}

}  // namespace

fs::path TemporaryNameBeside(const fs::path& target) {
  // One generator per thread, seeded once, so writers on different threads do not share its state.
  static thread_local std::mt19937 rng{std::random_device{}()};
  auto name = target.filename().u8string();
  // The number is not zero-padded, so the suffix has one to six digits, for example .tmp42 or
  // .tmp987654.
  std::string suffix = std::string(kTemporaryMark) + std::to_string(rng() % 1000000);
  // The leading dot is joined to the name in the target's own folder, so target BC7 with draw
  // 123456 gives .BC7.tmp123456 beside it.
  return target.parent_path() / fs::path(u8"." + name + std::u8string(suffix.begin(), suffix.end()));
}

bool IsTemporaryNameOf(std::string_view name, std::string_view targetName) {
  // The shortest accepted form is the dot, the target name, the mark and one digit, so .BC7.tmp
  // with no digits is rejected here.
  if (name.size() < 1 + targetName.size() + kTemporaryMark.size() + 1 || name[0] != '.') return false;
  name.remove_prefix(1);
  if (name.substr(0, targetName.size()) != targetName) return false;
  name.remove_prefix(targetName.size());
  if (name.substr(0, kTemporaryMark.size()) != kTemporaryMark) return false;
  name.remove_prefix(kTemporaryMark.size());
  // Accepts one to six digits only, matching what TemporaryNameBeside can produce, so
  // .BC7.tmp1234567 is not taken.
  return name.size() <= kTemporaryDigits && name.find_first_not_of("0123456789") == std::string_view::npos;
}

void RemoveLeftoverTemporaryFiles(const fs::path& folder, std::initializer_list<std::string_view> targetNames) {
  std::error_code ec;
  std::vector<fs::path> leftovers;
  // An unreadable folder or an iteration error just ends the scan; nothing is thrown.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statusError;
    // is_regular_file follows links while is_symlink does not, so links (even to regular files)
    // and folders are never removed.
    if (!it->is_regular_file(statusError) || it->is_symlink(statusError)) continue;
    const std::u8string name = it->path().filename().u8string();
    // Names are compared as raw UTF-8 bytes against the target names.
    const std::string_view bytes(reinterpret_cast<const char*>(name.data()), name.size());
    for (std::string_view target : targetNames) {
      if (IsTemporaryNameOf(bytes, target)) leftovers.push_back(it->path());
    }
  }
  // Removal happens after the scan, so the folder is not changed while it is being iterated; a
  // failed removal is ignored.
  for (const fs::path& leftover : leftovers) fs::remove(leftover, ec);
}

// Any code not listed here, such as a folder where a file was expected, falls to
// fail::PathFileAccess (75).
int FailureNumberFor(const std::error_code& ec) {
  if (ec == std::errc::no_such_file_or_directory) return fail::FileNotFound;
  if (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system) return fail::PermissionDenied;
  if (ec == std::errc::no_space_on_device) return fail::DiskFull;
  if (ec == std::errc::io_error || ec == std::errc::no_such_device) return fail::DeviceIo;
  return fail::PathFileAccess;
}

Failure CurrentFailure() {
  try {
    // Rethrows the exception being handled, so calling this outside a catch block ends the program
    // through std::terminate.
    throw;
  } catch (const Failure& f) {
    // Failure must be caught before std::exception, from which it derives, or it would become
    // fail::Internal.
    return f;
  } catch (const fs::filesystem_error& e) {
    // filesystem_error also derives from std::exception and is tested first, so its code picks the
    // number.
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
  // Checked first, so a missing file gives fail::FileNotFound (53) rather than whatever the failed
  // open reports.
  if (!fs::exists(path, ec)) ThrowFor(std::make_error_code(std::errc::no_such_file_or_directory), "找不到檔案", path);
  std::ifstream in(path, std::ios::binary);
  // When errno is 0 the code falls back to EIO, which maps to fail::DeviceIo.
  if (!in) ThrowFor(std::error_code(errno ? errno : EIO, std::generic_category()), "無法開啟檔案", path);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) ThrowFor(std::make_error_code(std::errc::io_error), "無法讀取檔案", path);
  return data;
}

AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target)) {
  // Checked before the temporary file is made, so a target that is a folder or device fails
  // without leaving anything behind.
  CheckReplaceable(target_);
  temporary_ = TemporaryNameBeside(target_);
  // Cleared so a stale errno from earlier calls is not reported; when none is set, EACCES
  // (fail::PermissionDenied) is used.
  errno = 0;
  out_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (!out_) ThrowFor(std::error_code(errno ? errno : EACCES, std::generic_category()), "無法建立檔案", target_);
}

AtomicFileWriter::~AtomicFileWriter() {
  // After a successful Commit the temporary name no longer exists, so there is nothing to remove.
  if (committed_) return;
  // Closed before removal because an open file cannot be removed on Windows; errors are ignored
  // because a destructor must not throw.
  out_.close();
  std::error_code ignore;
  fs::remove(temporary_, ignore);
}

void AtomicFileWriter::ThrowWriteFailure(int err) {
  // Cleans up at once rather than waiting for the destructor, so the temporary file is gone when
  // the Failure reaches the caller; the destructor later finds nothing to remove.
  out_.close();
  std::error_code ignore;
  fs::remove(temporary_, ignore);
  ThrowFor(std::error_code(err ? err : EIO, std::generic_category()), "無法寫入檔案", target_);
}

void AtomicFileWriter::Write(std::string_view bytes) {
  errno = 0;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed write throws at once, and written_ counts only bytes the stream accepted.
  if (!out_) ThrowWriteFailure(errno);
  written_ += bytes.size();
}

void AtomicFileWriter::Commit() {
  errno = 0;
  // Flush and close are both checked, because buffered bytes can fail to reach the file only at
  // this point, for example on a full disk.
  out_.flush();
  if (!out_) ThrowWriteFailure(errno);
  out_.close();
  if (out_.fail()) ThrowWriteFailure(errno);
  // What reached the file must be every byte handed over.
  std::error_code ec;
  // Write calls of 10, 20 and 5 bytes must leave a 35-byte file; otherwise the rename is refused.
  const std::uintmax_t size = fs::file_size(temporary_, ec);
  if (ec || size != written_) ThrowWriteFailure(ec ? ec.value() : EIO);
  // Checked again because something other than a regular file may have appeared at the target
  // since the constructor ran.
  CheckReplaceable(target_);
  RenameOver(temporary_, target_, ec);
  if (ec) ThrowFor(ec, "無法寫入檔案", target_);  // the destructor removes the temporary file
  // Set only after the rename succeeds; any throw above leaves it false, so cleanup runs.
  committed_ = true;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  // If Write or Commit throws, the writer's destructor removes the temporary file as the exception
  // leaves this function.
  AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

void CopyUnderTemporaryName(const fs::path& from, const fs::path& to, const FileCopier& copy, std::error_code& ec) {
  const fs::path tmp = TemporaryNameBeside(to);
  // Cleared so that only the copier's own report counts as a failure.
  ec.clear();
  try {
    copy(from, tmp, ec);
  } catch (...) {
    std::error_code ignore;
    fs::remove(tmp, ignore);
    throw;
  }
  // A copy shorter than its source (a medium that ran full unnoticed) never
  // takes the target's name.
  if (!ec) {
    std::error_code sizeError;
    if (fs::file_size(tmp, sizeError) != fs::file_size(from, sizeError) || sizeError) {
      // ec becomes the size error when one is reported, otherwise io_error for a length mismatch.
      ec = sizeError ? sizeError : std::make_error_code(std::errc::io_error);
    }
  }
  // Renamed only when the copy and the size check have both passed.
  if (!ec) RenameOver(tmp, to, ec);
  // Any failure, whether from the copy, the size check or the rename, leaves no temporary file
  // behind; ec carries the reason to the caller.
  if (ec) {
    std::error_code ignore;
    fs::remove(tmp, ignore);
  }
}

void CopyFileAtomically(const fs::path& from, const fs::path& to) {
  // Refused before copying, so a folder or device at `to` is never touched.
  CheckReplaceable(to);
  std::error_code ec;
  CopyUnderTemporaryName(
      from, to,
      [](const fs::path& source, const fs::path& copy, std::error_code& error) {
        // overwrite_existing lets the copy replace a stale file that already has the drawn
        // temporary name.
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing, error);
      },
      ec);
  // Every failure reaches the caller as one Failure naming the target, with its number taken from
  // the error code.
  if (ec) ThrowFor(ec, "無法複製到", to);
}

}  // namespace zivozo

#include "common/Cp950.h"

namespace zivozo {

// Every line, the last included, ends in CR LF: {"[LDB]", ""} gives [LDB] CR LF CR LF, and an
// empty vector gives an empty text.
std::string EncodeLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    // Encode throws on the first character code page 950 cannot hold, so no partial text is ever
    // returned.
    out += cp950::Encode(line);
    out += "\r\n";
  }
  return out;
}

}  // namespace zivozo
