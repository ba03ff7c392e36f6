#pragma once
// The file-open and folder dialogs, behind an interface so that tests can
// answer them in advance.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zivozo {

struct ChosenFile {
  std::string fullPath;  // UTF-8
  std::string bareName;  // the name without its folder
};

class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // Lets the user choose one existing file; nothing when cancelled. `filter`
  // is in the form "所有檔案(*.*)|*.*" (caption|patterns, pairs separated by |).
  virtual std::optional<ChosenFile> OpenFile(std::string_view title, std::string_view filter,
                                             const std::filesystem::path& initialFolder) = 0;
  // Lets the user choose a folder; nothing when cancelled.
  virtual std::optional<std::filesystem::path> ChooseFolder(std::string_view title,
                                                            const std::filesystem::path& initialFolder) = 0;
};

}  // namespace zivozo
