// Any bytes as a settings file: reading a key never fails.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ProfileReader.h"

// Each run writes the input over the same file, then looks up two keys with non-ASCII names in two
// sections; the results are dropped, and only a crash or an escaping exception counts as a
// finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once per process; the process id in the name keeps parallel fuzzing processes off each
  // other's file.
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zivozo-fuzz-" + std::to_string(::getpid()) + ".ini");
  {
    // The inner scope closes the stream, so every byte is on disk before the reader opens the
    // file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  zivozo::GetProfileString("Env", "使用者名稱", "*", file);
  zivozo::GetProfileString("LDB", "項目1", "*", file);
  return 0;
}
