#pragma once
// The error window: shows the rows an import rejected, with one button to close it.
#include <QDialog>
#include <string>
#include <vector>

class QTextEdit;
class QToolButton;

namespace zivozo {

class Form1 : public QDialog {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);

  // Replaces the text shown with `text` (UTF-8).
  void setText(const std::string& text);
  QString text() const;

  // Shows beside the text, line for line, the reason of each row (UTF-8), in
  // a second column of its own colour that scrolls with the text; no
  // reasons hide the column. The text itself is left as it is.
  void setReasons(const std::vector<std::string>& reasons);
  QString reasons() const;

  // Shows `text` in a new error window, modally.
  static void ShowText(const std::string& text, QWidget* parent);
  // The same, with the reason of each row beside it.
  static void ShowText(const std::string& text, const std::vector<std::string>& reasons, QWidget* parent);

 private:
  QTextEdit* RichTextBox1_;
  QTextEdit* ReasonBox_;
  QToolButton* Command1_;
};

}  // namespace zivozo
