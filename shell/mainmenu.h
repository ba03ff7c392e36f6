#pragma once
// The main window: a menu bar from which every other window is opened modally.
// Closing it ends the program.
#include <QMainWindow>

#include "excel/frmExcelToAccess.h"
#include "platform/WindowServices.h"
#include "text/frmloadstu.h"

namespace zivozo {

class mainmenu : public QMainWindow {
  Q_OBJECT
 public:
  explicit mainmenu(const WindowServices& services, QWidget* parent = nullptr);

  // The conversion windows' values, kept for the run.
  TextConversionValues& textValues() { return textValues_; }
  ExcelConversionValues& excelValues() { return excelValues_; }

 private:
  void DefExcel_Click();
  void INPUTexcel_Click();
  void defno_Click();
  void inputword_Click();
  void chgpass_Click();

  WindowServices services_;
  TextConversionValues textValues_;
  ExcelConversionValues excelValues_;
};

}  // namespace zivozo
