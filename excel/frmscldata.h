#pragma once
// The window that edits the Excel column mapping: the worksheet column of each
// of seven fields, saved to scldata.ini.
#include <QDialog>
#include <array>

#include "excel/ExcelColumns.h"
#include "platform/WindowServices.h"

class QLineEdit;
class QPushButton;

namespace zivozo {

class frmscldata : public QDialog {
  Q_OBJECT
 public:
  explicit frmscldata(const WindowServices& services, QWidget* parent = nullptr);

  // Text box N (1..7) shows item N: TEXT1, TEXT2, TEXT3, Text4 .. Text7.
  QLineEdit* box(int n) const { return boxes_[static_cast<size_t>(n - 1)]; }
  QPushButton* Cmdsure() const { return Cmdsure_; }
  QPushButton* Cmdcancel() const { return Cmdcancel_; }
  // "預覽": the first rows of a chosen workbook under the columns as typed.
  QPushButton* cmdPreview() const { return cmdPreview_; }

 private:
  ExcelFieldColumns typedColumns() const;
  void cmdPreview_Click();
  void Cmdsure_Click();

  WindowServices services_;
  std::array<QLineEdit*, 7> boxes_{};
  QPushButton* Cmdsure_;
  QPushButton* Cmdcancel_;
  QPushButton* cmdPreview_;
};

}  // namespace zivozo
