#pragma once
// The Excel conversion window: workbook and worksheet choice, collector
// account, import, the rejected rows, and the diskette.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>

#include "excel/ExcelImport.h"
#include "excel/WorkbookOpening.h"
#include "platform/WindowServices.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zivozo {

class DriveList;
class Workbook;

// Values the window keeps for the whole run of the program.
struct ExcelConversionValues {
  ExcelImportState import;  // counters and rejected rows of the last import
};

class frmExcelToAccess : public QDialog {
  Q_OBJECT
 public:
  frmExcelToAccess(const WindowServices& services, ExcelConversionValues& values, QWidget* parent = nullptr);
  ~frmExcelToAccess() override;

  QLineEdit* txtField() const { return txtField_; }
  QPushButton* cmdChoose() const { return cmdChoose_; }
  QComboBox* cmbWorksheets() const { return cmbWorksheets_; }
  QLineEdit* Text1() const { return Text1_; }
  QLabel* Label1() const { return Label1_; }
  QLabel* Label6() const { return Label6_; }
  QLabel* LblRMsg() const { return LblRMsg_; }
  QPushButton* Command1() const { return Command1_; }
  QPushButton* Command2() const { return Command2_; }
  QPushButton* cmdMakeFloopy() const { return cmdMakeFloopy_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }
  DriveList* Drive1() const { return Drive1_; }
  QProgressBar* ProgressBar1() const { return ProgressBar1_; }

  // How a chosen workbook is opened (OpenWorkbook; tests stand in for it).
  void setWorkbookOpener(WorkbookOpener opener);

 private:
  void ChooseWorkbook();
  void ImportExcelSheet_Click();
  void Command2_Click();
  void cmdMakeFloopy_Click();
  void cmdCancel_Click();
  void setDisketteAvailable(bool available);

  WindowServices services_;
  ExcelConversionValues& values_;
  // The chosen workbook, open from its choice until another is chosen or the
  // window closes.
  std::unique_ptr<Workbook> SpreadsheetLink_;
  WorkbookOpener openWorkbook_;

  QLineEdit* txtField_;
  QPushButton* cmdChoose_;
  QComboBox* cmbWorksheets_;
  QLineEdit* Text1_;
  QLabel* Label1_;
  QLabel* Label6_;
  QLabel* LblRMsg_;
  QPushButton* Command1_;
  QPushButton* cmdMakeFloopy_;
  DriveList* Drive1_;
  QPushButton* Command2_;
  QPushButton* cmdCancel_;
  QProgressBar* ProgressBar1_;
};

}  // namespace zivozo
