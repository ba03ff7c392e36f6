#pragma once
// The text conversion window: collector account, file choice, import, the
// rejected rows, and the diskette.
#include <QDialog>
#include <string>

#include "platform/FileDialog.h"
#include "platform/WindowServices.h"
#include "text/TextImport.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace zivozo {

class DriveList;

// Values the window keeps for the whole run of the program: closing the window
// keeps them, and reopening it finds them again.
struct TextConversionValues {
  std::string ChosenFilePath;  // full path of the chosen file, shown in cur_file
  std::string ChosenFileName;  // its bare name: the import reads this name from transfile
  TextImportState import;      // counters and rejected rows of the last import
};

class frmloadstu : public QDialog {
  Q_OBJECT
 public:
  frmloadstu(const WindowServices& services, TextConversionValues& values, QWidget* parent = nullptr);

  QLineEdit* Text1() const { return Text1_; }
  QLabel* cur_file() const { return cur_file_; }
  QLabel* lblsuccess() const { return lblsuccess_; }
  QLabel* Label6() const { return Label6_; }
  QPushButton* Command1() const { return Command1_; }
  QPushButton* Command2() const { return Command2_; }
  QPushButton* Command3() const { return Command3_; }
  QPushButton* Command4() const { return Command4_; }
  QPushButton* Command5() const { return Command5_; }
  DriveList* Drive1() const { return Drive1_; }

 private:
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void setDisketteAvailable(bool available);
  // The store has just been emptied: the counters and the rejected rows follow it.
  void showEmptiedStore();
  // A file chosen outside transfile: says it must be there and offers to copy
  // it there (asking before replacing a file of that name). True when the copy
  // was made; `chosen` then names the copy.
  bool offerCopyToTransferFolder(ChosenFile& chosen);

  WindowServices services_;
  TextConversionValues& values_;
  QLineEdit* Text1_;
  QLabel* cur_file_;
  QLabel* lblsuccess_;
  QLabel* Label6_;
  QGroupBox* Frame1_;
  QPushButton* Command1_;
  QPushButton* Command2_;
  QPushButton* Command3_;
  QPushButton* Command4_;
  QPushButton* Command5_;
  DriveList* Drive1_;
};

}  // namespace zivozo
