#pragma once
// The removable media (or folders standing for them) on which BC7 can be written.
#include <filesystem>
#include <string>
#include <vector>

namespace zivozo {

struct Medium {
  std::string label;           // what the drive list shows: the medium's name
  std::filesystem::path root;  // the medium's root folder: BC7 goes here
};

class MediaSource {
 public:
  virtual ~MediaSource() = default;
  // The removable media mounted now, first the most likely one.
  virtual std::vector<Medium> RemovableMedia() = 0;
};

}  // namespace zivozo
