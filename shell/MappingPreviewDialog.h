#pragma once
// The preview of a mapping: the first rows of a file as an import would cut
// them into fields under the settings typed in a settings window, each row
// marked with what the import would do with it. It only shows; it changes nothing.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "text/MappingPreview.h"
#include "text/RejectedRows.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zivozo {

class MappingPreviewDialog : public QDialog {
  Q_OBJECT
 public:
  // `file` is shown at the top; `source` names the rows: worksheet rows ("列")
  // or lines of a text file ("行").
  MappingPreviewDialog(const std::string& file, RejectedSource source, QWidget* parent = nullptr);

  // Lists the worksheets of a workbook and shows `preview` of the first one,
  // then of each one chosen, while the dialog shows that it is busy.
  using SheetPreview = std::function<MappingPreview(const std::string& sheet)>;
  void setSheets(const std::vector<std::string>& names, SheetPreview preview);

  // Shows the preview: its rows in the table, and above it how many rows the
  // file has, or why the import would end before any row, and whether "確定"
  // would refuse the settings as typed.
  void showPreview(const MappingPreview& preview);

  QComboBox* sheets() const { return sheets_; }
  QLabel* notice() const { return notice_; }
  QTableWidget* table() const { return table_; }
  QPushButton* closeButton() const { return close_; }

 private:
  void sheetChosen(int index);

  RejectedSource source_;
  SheetPreview sheetPreview_;
  QLabel* sheetLabel_;
  QComboBox* sheets_;
  QLabel* notice_;
  QTableWidget* table_;
  QPushButton* close_;
};

}  // namespace zivozo
