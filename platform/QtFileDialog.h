#pragma once
#include "platform/FileDialog.h"

namespace zivozo {

// The platform's own file and folder dialogs.
class QtFileDialog : public FileDialog {
 public:
  std::optional<ChosenFile> OpenFile(std::string_view title, std::string_view filter,
                                     const std::filesystem::path& initialFolder) override;
  std::optional<std::filesystem::path> ChooseFolder(std::string_view title,
                                                    const std::filesystem::path& initialFolder) override;
};

// "所有檔案(*.*)|*.*" in the form Qt's dialogs take: "所有檔案(*.*) (*)". The
// pattern *.* stands for every file, with or without a dot in its name.
std::string QtFilterFrom(std::string_view filter);

}  // namespace zivozo
