#include "platform/QtMediaSource.h"

#include "common/AppPaths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QFileInfo>
#include <QStorageInfo>
#endif

namespace zivozo {

#ifdef _WIN32

// Every drive letter the system calls removable, listed as "A:" or, with a
// medium that has a name, "E: [name]". A drive without a medium is listed
// too (writing to it then fails with a message); asking for its name must not
// bring up the system's "insert a disk" box.
std::vector<Medium> QtMediaSource::RemovableMedia() {
  std::vector<Medium> media;
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((drives & (DWORD{1} << i)) == 0) continue;
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
    if (GetDriveTypeW(root) != DRIVE_REMOVABLE) continue;
    std::string label = {static_cast<char>('A' + i), ':'};
    wchar_t name[MAX_PATH + 1] = {};
    if (GetVolumeInformationW(root, name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) && name[0] != L'\0')
      label += " [" + PathToUtf8(std::filesystem::path(name)) + "]";
    media.push_back({label, std::filesystem::path(root)});
  }
  SetThreadErrorMode(previousMode, nullptr);
  return media;
}

#else

std::vector<Medium> QtMediaSource::RemovableMedia() {
  std::vector<Medium> media;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady() || volume.isReadOnly()) continue;
    const QString root = volume.rootPath();
    if (!root.startsWith("/media/") && !root.startsWith("/run/media/") && !root.startsWith("/mnt")) continue;
    // The volume's label, else the name of the folder it is mounted on.
    QString label = volume.name().isEmpty() ? QFileInfo(root).fileName() : volume.name();
    if (label.isEmpty()) label = root;
    media.push_back({label.toStdString(), PathFromUtf8(root.toStdString())});
  }
  return media;
}

#endif

}  // namespace zivozo
