#pragma once
// The error window: shows the rows an import rejected, with one button to close it.
#include <QDialog>

class QTextEdit;
class QPushButton;

namespace zivozo {

class Form1 : public QDialog {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);

  // Replaces the text shown with `text` (UTF-8).
  void setText(const std::string& text);
  QString text() const;

  // Shows `text` in a new error window, modally.
  static void ShowText(const std::string& text, QWidget* parent);

 private:
  QTextEdit* RichTextBox1_;
  QPushButton* Command1_;
};

}  // namespace zivozo
