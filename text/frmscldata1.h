#pragma once
// The window that edits the extraction positions of the text path: a start and
// an end byte for each of seven fields, saved to the positions file.
#include <QDialog>
#include <array>

#include "platform/WindowServices.h"
#include "text/TextPositions.h"

class QLineEdit;
class QPushButton;

namespace zivozo {

class frmscldata1 : public QDialog {
  Q_OBJECT
 public:
  explicit frmscldata1(const WindowServices& services, QWidget* parent = nullptr);

  // Text box N (1..14) shows item N.
  QLineEdit* box(int n) const { return boxes_[static_cast<size_t>(n - 1)]; }
  QPushButton* Cmdsure() const { return Cmdsure_; }
  QPushButton* Cmdcancel() const { return Cmdcancel_; }
  // "預覽": the first lines of a chosen text file under the positions as typed.
  QPushButton* cmdPreview() const { return cmdPreview_; }

 private:
  TextFieldPositions typedPositions() const;
  void cmdPreview_Click();
  void Cmdsure_Click();

  WindowServices services_;
  std::array<QLineEdit*, 14> boxes_{};
  QPushButton* Cmdsure_;
  QPushButton* Cmdcancel_;
  QPushButton* cmdPreview_;
};

}  // namespace zivozo
