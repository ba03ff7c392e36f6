#pragma once
// Reads one value from an INI settings file held in code page 950.
#include <filesystem>
#include <string>
#include <string_view>

namespace zivozo {

// The value of `key` in `section` of the settings file at `path`, as UTF-8.
// - a missing file, section or key gives `defaultValue` (the program passes "*");
// - a key present with nothing after its "=" gives the empty text;
// - section and key names match regardless of ASCII letter case;
// - blanks around the "=" and at the ends of the value are dropped, and a value
//   enclosed in a pair of quotation marks loses them;
// - at most 255 bytes (code page 950) of a value are returned;
// - the first occurrence of a section, and of a key within it, counts.
// It never fails.
std::string GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                             const std::filesystem::path& path);

// The same, read from the code page 950 bytes of a settings file held in memory.
std::string GetProfileStringFromBytes(std::string_view section, std::string_view key, std::string_view defaultValue,
                                      std::string_view bytes);

}  // namespace zivozo
