#pragma once
// The drive list of the conversion windows: the removable media mounted now,
// and an entry with which the user picks any folder to stand for a medium.
// Its choice is the root folder that receives BC7.
#include <QComboBox>
#include <filesystem>
#include <optional>

namespace zivozo {

class MediaSource;
class FileDialog;

class DriveList : public QComboBox {
  Q_OBJECT
 public:
  static constexpr const char* kChooseFolderText = "選擇資料夾…";

  DriveList(MediaSource& media, FileDialog& files, QWidget* parent = nullptr);

  // Lists the media again, keeping the current choice where it is still there.
  void Refresh();

  // The chosen medium's root folder; nothing when no medium is chosen.
  std::optional<std::filesystem::path> currentRoot() const;

  // Chooses the given folder as the medium (adding it to the list).
  void chooseFolder(const std::filesystem::path& root);

  // Lists the media anew each time the list opens, so a medium inserted after
  // the window opened can be chosen.
  void showPopup() override;

 private:
  void onActivated(int index);

  MediaSource& media_;
  FileDialog& files_;
  int lastIndex_ = -1;
};

}  // namespace zivozo
