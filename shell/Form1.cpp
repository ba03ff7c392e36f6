#include "shell/Form1.h"

#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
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
  RichTextBox1_->setLineWrapMode(QTextEdit::NoWrap);
  RichTextBox1_->setFont(MingFont(11));

  Command1_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "離開", this);
  Command1_->setObjectName("Command1");
  Command1_->setIconSize(QSize(32, 32));
  connect(Command1_, &QPushButton::clicked, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RichTextBox1_, 1);
  layout->addWidget(Command1_, 0, Qt::AlignHCenter);
}

void Form1::setText(const std::string& text) {
  // The rows end in CR LF; a plain text box wants only the line feeds.
  QString shown = QString::fromStdString(text);
  shown.remove(QLatin1Char('\r'));
  RichTextBox1_->setPlainText(shown);
}

QString Form1::text() const { return RichTextBox1_->toPlainText(); }

void Form1::ShowText(const std::string& text, QWidget* parent) {
  Form1 window(parent);
  window.setText(text);
  window.exec();
}

}  // namespace zivozo
