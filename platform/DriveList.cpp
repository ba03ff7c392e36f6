/*
 * Shows the removable media, any chosen or remembered folder and a last choose-folder entry in a
 * combo box. Each entry carries its root path as data and tooltip, by which entries are found and
 * the current root is read back. Choosing an entry records its index in lastIndex_ and its root in
 * the shared MediumMemory; choosing the last entry opens the folder dialog instead.
 */
#include "platform/DriveList.h"

#include <QAbstractItemView>
#include <QStyle>
#include <system_error>

#include "common/AppPaths.h"
#include "platform/FileDialog.h"
#include "platform/MediaChooser.h"

namespace zivozo {
namespace fs = std::filesystem;
namespace {

QString PathText(const fs::path& root) { return QString::fromStdString(PathToUtf8(root)); }

}  // namespace

DriveList::DriveList(MediaSource& media, FileDialog& files, MediumMemory* memory, QWidget* parent)
    : QComboBox(parent), media_(media), files_(files), memory_(memory) {
  setObjectName("Drive1");
  Refresh();
  connect(this, &QComboBox::activated, this, &DriveList::onActivated);
}

QString DriveList::FolderName(const fs::path& root) {
  fs::path name = root;
  while (name.has_relative_path() && name.filename().empty()) name = name.parent_path();  // a trailing separator
  return name.has_relative_path() ? QString::fromStdString(PathToUtf8(name.filename())) : PathText(root);
}

void DriveList::addMedium(const QString& name, const fs::path& root, int index) {
  if (index < 0) index = count();
  insertItem(index, name, PathText(root));
  setItemData(index, PathText(root), Qt::ToolTipRole);
}

void DriveList::Refresh() {
  std::optional<fs::path> keep = currentRoot();
  // Signals stay blocked while the list is rebuilt, so clearing and refilling it emit nothing to
  // listeners.
  blockSignals(true);
  clear();
  for (const Medium& m : media_.RemovableMedia()) addMedium(QString::fromStdString(m.label), m.root);
  // A medium remembered from another list counts while it is mounted, or while
  // the folder chosen to stand for it is there.
  std::error_code ec;
  if (!keep && memory_ && memory_->root &&
      (findData(PathText(*memory_->root)) >= 0 || fs::is_directory(*memory_->root, ec))) {
    keep = memory_->root;
  }
  if (keep && findData(PathText(*keep)) < 0) addMedium(FolderName(*keep), *keep);
  addItem(kChooseFolderText);
  int index = keep ? findData(PathText(*keep)) : -1;
  // With nothing kept, the first entry is chosen unless the choose-folder entry is the only one,
  // which leaves nothing chosen (index -1).
  if (index < 0 && count() > 1) index = 0;
  setCurrentIndex(index);
  setToolTip(index >= 0 ? itemData(index, Qt::ToolTipRole).toString() : QString());
  lastIndex_ = index;
  blockSignals(false);
}

std::optional<fs::path> DriveList::currentRoot() const {
  QVariant data = currentData();
  // The choose-folder entry has no data, so while it is current no medium counts as chosen.
  if (currentIndex() < 0 || !data.isValid() || data.toString().isEmpty()) return std::nullopt;
  return PathFromUtf8(data.toString().toStdString());
}

std::string DriveList::currentName() const { return currentRoot() ? currentText().toStdString() : std::string(); }

void DriveList::chooseFolder(const fs::path& root) {
  int index = findData(PathText(root));
  if (index < 0) {
    // count() - 1 is the choose-folder entry's index; inserting there puts the folder just before
    // it.
    index = count() - 1;  // before the choose-folder entry
    addMedium(FolderName(root), root, index);
  }
  setCurrentIndex(index);
  chosen(index);
}

void DriveList::chosen(int index) {
  lastIndex_ = index;
  setToolTip(itemData(index, Qt::ToolTipRole).toString());
  if (memory_) memory_->root = currentRoot();
}

void DriveList::showPopup() {
  Refresh();
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
  // The entry's text plus the view's frame, item margins and a scroll bar.
  const int margins = 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2 * view()->frameWidth() +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
  view()->setMinimumWidth(std::max(width(), widest + margins));
  QComboBox::showPopup();
}

void DriveList::onActivated(int index) {
  // Only the last entry opens the folder dialog; a cancelled dialog returns to the entry chosen
  // before.
  if (index != count() - 1) {
    chosen(index);
    return;
  }
  fs::path start = currentRoot().value_or(fs::path());
  if (auto folder = files_.ChooseFolder("選擇存放 BC7 的磁碟或資料夾", start)) {
    chooseFolder(*folder);
  } else {
    setCurrentIndex(lastIndex_);
  }
}

}  // namespace zivozo
