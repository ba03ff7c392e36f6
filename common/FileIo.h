#pragma once
// Whole-file reading and safe whole-file writing.
#include <filesystem>
#include <string>
#include <string_view>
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
// temporary name in the target folder and renamed over `to` only when complete.
void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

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
