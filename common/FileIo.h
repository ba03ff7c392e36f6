#pragma once
// Whole-file reading and safe whole-file writing.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/Failure.h"

namespace zivozo {

// The whole content of a file. Throws Failure (53 when it does not exist,
// 75 when it cannot be read).
std::string ReadWholeFile(const std::filesystem::path& path);

// Replaces the file with `bytes` so that a failure leaves the earlier file as it
// was: the bytes go to a temporary file beside it, are flushed, and the
// temporary file is then renamed over the target. Throws Failure on any failure
// (the temporary file is removed).
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Copies `from` over `to` safely in the same way: the copy is made under a
// temporary name in the target folder and renamed over `to` only when complete
// (as long as `from`).
void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// The safe copy itself, through `copy` (which makes the new file `to` from
// `from`, setting `ec` on failure): the copy goes to a temporary name beside
// `to` and is renamed over it only when as long as `from`. On failure `ec` is
// set and the temporary file is removed; `to` stays as it was.
using FileCopier =
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)>;
void CopyUnderTemporaryName(const std::filesystem::path& from, const std::filesystem::path& to, const FileCopier& copy,
                            std::error_code& ec);

// A file written piece by piece under a temporary name beside its target, and
// renamed over the target by Commit only once every byte is written, flushed
// and found in the file. Destroyed without Commit (a failure on the way), it
// removes the temporary file and the target stays as it was. An existing
// target that is not a regular file (a folder, a device) is never replaced.
// Every failure throws Failure naming the target.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();

  const std::filesystem::path& temporary() const { return temporary_; }

 private:
  [[noreturn]] void ThrowWriteFailure(int err);

  std::filesystem::path target_, temporary_;
  std::ofstream out_;
  std::uintmax_t written_ = 0;
  bool committed_ = false;
};

// The temporary name under which a file is written beside `target` before it
// is renamed: ".BC7.tmp123456" for "BC7".
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target);

// Whether `name` is such a temporary name for a file called `targetName`.
bool IsTemporaryNameOf(std::string_view name, std::string_view targetName);

// Removes from `folder` (not its subfolders) the regular files left under a
// temporary name for any of `targetNames` by a run that was cut off. Files that
// cannot be removed are left; nothing fails.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder,
                                  std::initializer_list<std::string_view> targetNames);

// The failure number for a system error code met while reading or writing files.
int FailureNumberFor(const std::error_code& ec);

// The exception being handled, as a Failure: a Failure as it is, a file-system
// error with the number of its code, lack of memory as fail::OutOfMemory and
// any other exception as fail::Internal. Call it only inside a catch block.
Failure CurrentFailure();

}  // namespace zivozo

namespace zivozo {

// The lines as one code page 950 text, each followed by CR LF. A character that
// code page 950 cannot hold throws Failure(fail::NotEncodable) naming it.
std::string EncodeLines(const std::vector<std::string>& lines);

}  // namespace zivozo
