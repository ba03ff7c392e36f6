#pragma once
// The settings files of the two import paths: one section "LDB" holding the
// keys 項目1, 項目2, ... in order.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zivozo {

// The values of 項目1..項目count; a missing file, section or key reads as "*".
std::vector<std::string> ReadItemSettings(const std::filesystem::path& file, std::size_t count);

// Replaces the file whole and safely with "[LDB]", one line "項目N = value" per
// value (leading and trailing blanks removed) and an empty line, in code page
// 950 with CR LF. Throws Failure when it cannot be written; the earlier file is
// then left as it was.
void WriteItemSettings(const std::filesystem::path& file, std::span<const std::string> values);

// The values ReadItemSettings gives back once WriteItemSettings has written
// `values`, worked out without writing anything: trimmed, a pair of quotation
// marks around a value dropped, cut to 255 bytes. Throws Failure when a value
// holds a character that code page 950 cannot hold (the file could not be
// written either).
std::vector<std::string> ItemSettingsAsSaved(std::span<const std::string> values);

}  // namespace zivozo
