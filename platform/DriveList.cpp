#include "platform/DriveList.h"

#include "common/AppPaths.h"
#include "platform/FileDialog.h"
#include "platform/MediaChooser.h"

namespace zivozo {
namespace {

constexpr int kRootRole = Qt::UserRole + 1;

}  // namespace

DriveList::DriveList(MediaSource& media, FileDialog& files, QWidget* parent)
    : QComboBox(parent), media_(media), files_(files) {
  setObjectName("Drive1");
  Refresh();
  connect(this, &QComboBox::activated, this, &DriveList::onActivated);
}

void DriveList::Refresh() {
  const std::optional<std::filesystem::path> keep = currentRoot();
  blockSignals(true);
  clear();
  for (const Medium& m : media_.RemovableMedia()) {
    addItem(QString::fromStdString(m.label), QString::fromStdString(PathToUtf8(m.root)));
  }
  if (keep && findData(QString::fromStdString(PathToUtf8(*keep))) < 0) {
    addItem(QString::fromStdString(PathToUtf8(*keep)), QString::fromStdString(PathToUtf8(*keep)));
  }
  addItem(kChooseFolderText);
  int index = keep ? findData(QString::fromStdString(PathToUtf8(*keep))) : (count() > 1 ? 0 : -1);
  setCurrentIndex(index);
  lastIndex_ = index;
  blockSignals(false);
}

std::optional<std::filesystem::path> DriveList::currentRoot() const {
  QVariant data = currentData();
  if (currentIndex() < 0 || !data.isValid() || data.toString().isEmpty()) return std::nullopt;
  return PathFromUtf8(data.toString().toStdString());
}

void DriveList::chooseFolder(const std::filesystem::path& root) {
  const QString text = QString::fromStdString(PathToUtf8(root));
  int index = findData(text);
  if (index < 0) {
    index = count() - 1;  // before the choose-folder entry
    insertItem(index, text, text);
  }
  setCurrentIndex(index);
  lastIndex_ = index;
}

void DriveList::showPopup() {
  Refresh();
  QComboBox::showPopup();
}

void DriveList::onActivated(int index) {
  if (index != count() - 1) {
    lastIndex_ = index;
    return;
  }
  std::filesystem::path start = currentRoot().value_or(std::filesystem::path());
  if (auto folder = files_.ChooseFolder("選擇存放 BC7 的磁碟或資料夾", start)) {
    chooseFolder(*folder);
  } else {
    setCurrentIndex(lastIndex_);
  }
}

}  // namespace zivozo
