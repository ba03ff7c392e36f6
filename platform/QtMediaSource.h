#pragma once
#include "platform/MediaChooser.h"

namespace zivozo {

// Removable media as the system mounts them: on Windows the removable drives
// ("A:", "E: [name]"); elsewhere the volumes mounted under /media, /run/media and /mnt.
class QtMediaSource : public MediaSource {
 public:
  std::vector<Medium> RemovableMedia() override;
};

}  // namespace zivozo
