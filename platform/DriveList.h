#pragma once
// The drive list of the conversion windows: the removable media mounted now,
// and an entry with which the user picks any folder to stand for a medium.
// Each entry shows the medium's name, with its full path as tooltip. Its
// choice is the root folder that receives BC7.
#include <QComboBox>
#include <filesystem>
#include <optional>
#include <string>

namespace zivozo {

class MediaSource;
class FileDialog;

// The medium last chosen in any drive list, kept for the whole run so that
// every later list starts on it while it is still there.
struct MediumMemory {
  std::optional<std::filesystem::path> root;
};

class DriveList : public QComboBox {
  Q_OBJECT
 public:
  static constexpr const char* kChooseFolderText = "選擇資料夾…";

  // `memory` may be null: the list then remembers nothing beyond itself.
  DriveList(MediaSource& media, FileDialog& files, MediumMemory* memory = nullptr, QWidget* parent = nullptr);

  // Lists the media again, keeping the current choice where it is still there;
  // with nothing chosen yet, the remembered medium, else the first one.
  void Refresh();

  // The chosen medium's root folder; nothing when no medium is chosen.
  std::optional<std::filesystem::path> currentRoot() const;
  // The chosen medium's name as the list shows it; empty when none is chosen.
  std::string currentName() const;

  // Chooses the given folder as the medium (adding it to the list).
  void chooseFolder(const std::filesystem::path& root);

  // Lists the media anew each time the list opens, so a medium inserted after
  // the window opened can be chosen; the open list is as wide as its longest entry.
  void showPopup() override;

  // The name a chosen folder is listed by: the folder's own name.
  static QString FolderName(const std::filesystem::path& root);

 private:
  void onActivated(int index);
  void addMedium(const QString& name, const std::filesystem::path& root, int index = -1);
  void chosen(int index);

  MediaSource& media_;
  FileDialog& files_;
  MediumMemory* memory_;
  int lastIndex_ = -1;
};

}  // namespace zivozo
