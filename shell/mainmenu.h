#pragma once
// The main window: a menu bar from which every other window is opened modally.
// Closing it ends the program.
#include <QMainWindow>
#include <filesystem>

namespace zivozo {

class MessageBoxes;

class mainmenu : public QMainWindow {
  Q_OBJECT
 public:
  mainmenu(std::filesystem::path appDir, MessageBoxes& boxes, QWidget* parent = nullptr);

 private:
  std::filesystem::path appDir_;
  MessageBoxes& boxes_;
};

}  // namespace zivozo
