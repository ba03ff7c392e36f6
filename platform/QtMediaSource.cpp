#include "platform/QtMediaSource.h"

#include <QFileInfo>
#include <QStorageInfo>

#include "common/AppPaths.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zivozo {

std::vector<Medium> QtMediaSource::RemovableMedia() {
  std::vector<Medium> media;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady() || volume.isReadOnly()) continue;
    const QString root = volume.rootPath();
#ifdef _WIN32
    if (GetDriveTypeW(reinterpret_cast<LPCWSTR>(root.utf16())) != DRIVE_REMOVABLE) continue;
    QString label = root.left(2).toLower();
#else
    if (!root.startsWith("/media/") && !root.startsWith("/run/media/") && !root.startsWith("/mnt")) continue;
    // The volume's label, else the name of the folder it is mounted on.
    QString label = volume.name().isEmpty() ? QFileInfo(root).fileName() : volume.name();
    if (label.isEmpty()) label = root;
#endif
#ifdef _WIN32
    if (!volume.displayName().isEmpty() && volume.displayName() != root) label += " [" + volume.displayName() + "]";
#endif
    media.push_back({label.toStdString(), PathFromUtf8(root.toStdString())});
  }
  return media;
}

}  // namespace zivozo
