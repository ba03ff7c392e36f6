/*
 * Writes and reads the item settings files as one LDB section of 項目N keys, both through the same
 * byte layout. ItemSettingsBytes builds the whole file. WriteItemSettings stores those bytes
 * atomically, and ItemSettingsAsSaved parses them back in memory with the same reader that
 * ReadItemSettings applies to the file, so the two agree value for value.
 */
#include "common/ItemSettings.h"

#include "common/FileIo.h"
#include "common/NumberText.h"
#include "common/ProfileReader.h"

namespace zivozo {
namespace {

// Keys are 1-based: index 0 gives 項目1.
std::string ItemKey(std::size_t index) { return "項目" + std::to_string(index + 1); }

// The bytes of the whole file.
std::string ItemSettingsBytes(std::span<const std::string> values) {
  std::vector<std::string> lines{"[LDB]"};
  for (std::size_t i = 0; i < values.size(); ++i)
    lines.push_back(ItemKey(i) + " = " + std::string(TrimBlanks(values[i])));
  // This empty element becomes the blank line at the end of the file.
  lines.emplace_back();
  return EncodeLines(lines);
}

}  // namespace

std::vector<std::string> ReadItemSettings(const std::filesystem::path& file, std::size_t count) {
  std::vector<std::string> values(count);
  // Each missing key falls back to "*" on its own; count 0 gives an empty vector.
  for (std::size_t i = 0; i < count; ++i) values[i] = GetProfileString("LDB", ItemKey(i), "*", file);
  return values;
}

void WriteItemSettings(const std::filesystem::path& file, std::span<const std::string> values) {
  WriteFileAtomically(file, ItemSettingsBytes(values));
}

std::vector<std::string> ItemSettingsAsSaved(std::span<const std::string> values) {
  const std::string bytes = ItemSettingsBytes(values);
  std::vector<std::string> read(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) read[i] = GetProfileStringFromBytes("LDB", ItemKey(i), "*", bytes);
  return read;
}

}  // namespace zivozo
