#pragma once
// What the windows need of the platform, handed to each window when it is made
// so that tests can stand in for every dialog, medium and printer.
#include <filesystem>

namespace zivozo {

class MessageBoxes;
class FileDialog;
class MediaSource;
class DetailListPrinter;
struct MediumMemory;

struct WindowServices {
  std::filesystem::path appDir;
  MessageBoxes* boxes = nullptr;
  FileDialog* files = nullptr;
  MediaSource* media = nullptr;
  DetailListPrinter* printer = nullptr;
  MediumMemory* lastMedium = nullptr;  // the medium last chosen in a drive list, for the run
};

}  // namespace zivozo
