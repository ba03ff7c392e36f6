#include "common/ProfileReader.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/Cp950.h"

namespace zivozo {
namespace {

constexpr std::size_t kMaxValueBytes = 255;

std::string_view TrimSpace(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares names regardless of ASCII letter case. Both names are UTF-8, whose
// multi-byte sequences never contain ASCII bytes, so folding byte by byte is safe.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Cuts a value to its first 255 code page 950 bytes.
std::string CutTo255Bytes(std::string_view value) {
  if (value.size() <= kMaxValueBytes) return std::string(value);  // UTF-8 is never shorter than Big5
  std::string bytes;
  if (!cp950::TryEncode(value, bytes)) return std::string(value.substr(0, kMaxValueBytes));
  if (bytes.size() <= kMaxValueBytes) return std::string(value);
  return cp950::Decode(std::string_view(bytes).substr(0, kMaxValueBytes));
}

}  // namespace

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                             const std::filesystem::path& path) {
  std::string raw;
  try {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::string(defaultValue);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string(defaultValue);
    raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return std::string(defaultValue);  // an unreadable file reads as a missing one
  }
  return GetProfileStringFromBytes(section, key, defaultValue, raw);
}

std::string GetProfileStringFromBytes(std::string_view section, std::string_view key, std::string_view defaultValue,
                                      std::string_view raw) {
  // Decoded once as a whole: Big5 trail bytes include '[' ']' and ASCII letters,
  // so the text is parsed as characters, not as bytes.
  std::string text = cp950::Decode(raw);
  std::string_view all(text);

  bool inSection = false;
  bool sectionSeen = false;
  size_t pos = 0;
  while (pos <= all.size()) {
    size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = TrimSpace(all.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      std::string_view name = TrimSpace(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      if (sectionSeen && inSection) break;  // the first section of that name has ended
      inSection = SameName(name, section);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (!inSection) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (!SameName(TrimSpace(line.substr(0, eq)), key)) continue;
    std::string_view value = TrimSpace(line.substr(eq + 1));
    if (value.size() >= 2 &&
        ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\''))) {
      value = value.substr(1, value.size() - 2);
    }
    return CutTo255Bytes(value);
  }
  return std::string(defaultValue);
}

}  // namespace zivozo
