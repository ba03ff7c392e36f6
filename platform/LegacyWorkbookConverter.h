#pragma once
// Turns a workbook of a format the program's own readers do not read (Excel
// 2.x–4.0 worksheets, Excel binary workbooks .xlsb) into an .xlsx file by
// running LibreOffice headless, when it is installed.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zivozo {

namespace fail {
constexpr int ConversionFailed = 429;  // the converter fails, takes too long, or cannot be started
}  // namespace fail

struct LegacyConverterSettings {
  std::string program = "soffice";  // looked up on the search path
  std::chrono::milliseconds timeout = std::chrono::minutes(2);
  std::uint64_t maxOutputBytes = std::uint64_t{1} << 30;  // a larger converted file is refused
};

// True when the converter program can be found.
bool LegacyConverterAvailable(const LegacyConverterSettings& settings = {});

// The LibreOffice import filter for the file whose content begins with
// `head`, chosen by its kind: an Excel 2.x–5.0 worksheet outside a compound
// file (a BIFF stream) or a zip package (read as an Excel binary workbook).
// Empty for anything else, compound files included (the program reads those
// itself). LibreOffice is always given the filter, so it never falls back to
// reading a file as text.
std::string LegacyImportFilter(std::string_view head);

// Converts the workbook file `source` and returns the content of the .xlsx
// file made from it. The work is done in a private scratch folder (mode
// 0700, named after this process) holding a copy of the workbook and a
// LibreOffice profile of its own; the folder is removed before returning,
// also after a failure or a time-out, and a folder left by a process that no
// longer runs is removed at a later conversion (once older than the time-out). Throws
// Failure(fail::ConversionFailed), naming the file, when the file is of no
// kind the converter reads, when the program cannot be started, does not
// finish within the time-out (it and its helpers are then killed) or leaves no
// converted file; a Failure with a file-system number when the temporary
// folder cannot be used.
std::string ConvertLegacyWorkbook(const std::filesystem::path& source, const LegacyConverterSettings& settings = {});

// The prefix of the scratch folders' names, followed by the owner's process
// number and a random part.
inline constexpr const char* kConverterFolderPrefix = "zivozo-convert-";

}  // namespace zivozo
