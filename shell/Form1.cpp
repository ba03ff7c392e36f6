/*
 * The error window: a read-only column of rejected rows and an optional second column of reasons,
 * kept level by linked scroll bars, with one close button. ShowText builds a window, sets the text
 * and then the reasons, and runs it modally. setReasons shows or hides the reason column and
 * widens the window when the column appears.
 */
#include "shell/Form1.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/MingFont.h"

namespace zivozo {

Form1::Form1(QWidget* parent) : QDialog(parent) {
  setObjectName("Form1");
  setWindowTitle("錯誤訊息");
  resize(640, 420);

  RichTextBox1_ = new QTextEdit(this);
  RichTextBox1_->setObjectName("RichTextBox1");
  RichTextBox1_->setReadOnly(true);
  RichTextBox1_->setAcceptRichText(false);
  // Without wrapping each row stays on one line, so line n of the text stands beside reason n.
  RichTextBox1_->setLineWrapMode(QTextEdit::NoWrap);
  RichTextBox1_->setFont(MingFont(11));

  ReasonBox_ = new QTextEdit(this);
  ReasonBox_->setObjectName("ReasonBox");
  ReasonBox_->setReadOnly(true);
  ReasonBox_->setAcceptRichText(false);
  ReasonBox_->setLineWrapMode(QTextEdit::NoWrap);
  // The same font gives both columns equal line heights, which the row-by-row alignment needs.
  ReasonBox_->setFont(RichTextBox1_->font());
  ReasonBox_->setTextColor(QColor(0xB0, 0x00, 0x00));
  ReasonBox_->setToolTip("錯誤原因");
  ReasonBox_->hide();
  // The two columns scroll together, so each reason stays beside its row.
  connect(RichTextBox1_->verticalScrollBar(), &QScrollBar::valueChanged, ReasonBox_->verticalScrollBar(),
          &QScrollBar::setValue);
  // The reverse link does not loop, because setValue with the value a scroll bar already holds
  // emits no valueChanged.
  connect(ReasonBox_->verticalScrollBar(), &QScrollBar::valueChanged, RichTextBox1_->verticalScrollBar(),
          &QScrollBar::setValue);

  // A graphical button: its 32 x 32 picture above its caption.
  Command1_ = new QToolButton(this);
  Command1_->setObjectName("Command1");
  Command1_->setText("離開");
  Command1_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Command1_->setIconSize(QSize(32, 32));
  Command1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Command1_->setFocusPolicy(Qt::StrongFocus);
  // The minimum width is the caption's width plus 32 pixels, so it is never narrower than the
  // icon.
  Command1_->setMinimumWidth(Command1_->fontMetrics().horizontalAdvance("離開") + 32);
  connect(Command1_, &QToolButton::clicked, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(0);
  // While both columns show, the text takes three fifths of the width and the reasons two fifths;
  // a hidden reason column leaves the text the whole width.
  columns->addWidget(RichTextBox1_, 3);
  columns->addWidget(ReasonBox_, 2);
  layout->addLayout(columns, 1);
  layout->addWidget(Command1_, 0, Qt::AlignHCenter);
}

void Form1::setText(const std::string& text) {
  // The rows end in CR LF; a plain text box wants only the line feeds.
  QString shown = QString::fromStdString(text);
  shown.remove(QLatin1Char('\r'));
  RichTextBox1_->setPlainText(shown);
}

QString Form1::text() const { return RichTextBox1_->toPlainText(); }

void Form1::setReasons(const std::vector<std::string>& reasons) {
  QStringList lines;
  for (const std::string& reason : reasons) lines << QString::fromStdString(reason);
  ReasonBox_->clear();
  // The red is set again after clearing, so the inserted reasons are drawn in it.
  ReasonBox_->setTextColor(QColor(0xB0, 0x00, 0x00));
  ReasonBox_->insertPlainText(lines.join(QLatin1Char('\n')));
  // Moving back to the start scrolls the reasons to the top, and the linked scroll bars take the
  // text along with them.
  ReasonBox_->moveCursor(QTextCursor::Start);
  ReasonBox_->setVisible(!reasons.empty());
  // Showing reasons widens a window narrower than 960 pixels; a wider window is never narrowed.
  if (!reasons.empty() && width() < 960) resize(960, height());
}

QString Form1::reasons() const { return ReasonBox_->toPlainText(); }

void Form1::ShowText(const std::string& text, QWidget* parent) { ShowText(text, {}, parent); }

void Form1::ShowText(const std::string& text, const std::vector<std::string>& reasons, QWidget* parent) {
  // The window is a local object and is destroyed as soon as exec returns.
  Form1 window(parent);
  window.setText(text);
  window.setReasons(reasons);
  window.exec();
}

}  // namespace zivozo
