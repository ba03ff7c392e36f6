#pragma once
// Turns a workbook of the legacy binary format (.xls) into an .xlsx file by
// running LibreOffice headless, so that one reader serves both formats.
#include <chrono>
#include <filesystem>
#include <string>

namespace zivozo {

namespace fail {
constexpr int ConversionFailed = 429;  // the converter cannot be started, fails or takes too long
}  // namespace fail

struct LegacyConverterSettings {
  std::string program = "soffice";  // looked up on the search path
  std::chrono::milliseconds timeout = std::chrono::minutes(2);
};

// Converts the workbook file `source` and returns the content of the .xlsx
// file made from it. The work is done in a fresh temporary folder (with a
// LibreOffice profile of its own, so conversions can run as any user and side
// by side), which is removed before returning. The program runs without a
// shell, its output discarded. Throws Failure(fail::ConversionFailed), naming
// the file, when the program cannot be started, does not finish within the
// time-out (it is then killed) or leaves no converted file.
std::string ConvertLegacyWorkbook(const std::filesystem::path& source, const LegacyConverterSettings& settings = {});

}  // namespace zivozo
