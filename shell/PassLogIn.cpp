#include "shell/PassLogIn.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/MessageBoxes.h"
#include "platform/MingFont.h"
#include "platform/WindowPlacement.h"

namespace zivozo {
namespace {

// The characters a key press types, as the field rules see them.
QString CharactersOf(const QKeyEvent* event) {
  const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return control ? QStringLiteral("\n") : QStringLiteral("\r");
  if (key == Qt::Key_Backspace) return control ? QStringLiteral("\x7f") : QStringLiteral("\b");
  // A paste (Ctrl+V, Shift+Insert) and every key held with Ctrl or Alt type a
  // control character, which the rules never take: nothing gets in round them.
  if (event->matches(QKeySequence::Paste) || (control && !event->text().isEmpty())) return QStringLiteral("\x16");
  return event->text();
}

QLineEdit* MakeField(QWidget* parent, const char* name, int top) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setGeometry(176, top, 150, 30);
  field->setMaxLength(static_cast<int>(kCredentialMaxLength));
  field->setContextMenuPolicy(Qt::NoContextMenu);
  field->setAcceptDrops(false);
  return field;
}

}  // namespace

BusyPointer::BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyPointer::~BusyPointer() { QApplication::restoreOverrideCursor(); }

CredentialForm::CredentialForm(const Captions& captions, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), boxes_(boxes), messageTitle_(captions.messageTitle) {
  setObjectName(captions.objectName);
  setWindowTitle(captions.window);
  setFont(MingFont(12));
  setFixedSize(360, 190);

  auto* userLabel = new QLabel(captions.userLabel, this);
  userLabel->setObjectName("LblUserId");
  userLabel->setGeometry(24, 30, 148, 30);
  TxtInUserId_ = MakeField(this, "TxtInUserId", 30);
  auto* passwordLabel = new QLabel(captions.passwordLabel, this);
  passwordLabel->setObjectName("LblPassWd");
  passwordLabel->setGeometry(24, 76, 148, 30);
  TxtPassWd_ = MakeField(this, "TxtPassWd", 76);
  TxtPassWd_->setEchoMode(QLineEdit::Password);
  TxtPassWd_->setStyleSheet("lineedit-password-character: 42");  // '*'
  // Composed text is no character the fields take; the echo mode turns input
  // methods on and off by itself, so this comes after it.
  for (QLineEdit* field : {TxtInUserId_, TxtPassWd_}) field->setAttribute(Qt::WA_InputMethodEnabled, false);

  CmdOK_ = new QPushButton("確 認", this);
  CmdOK_->setObjectName("CmdOK");
  CmdOK_->setGeometry(40, 132, 110, 38);
  CmdQuit_ = new QPushButton("離 開", this);
  CmdQuit_->setObjectName("CmdQuit");
  CmdQuit_->setGeometry(210, 132, 110, 38);
  // Enter on a button that has the focus clicks it.
  for (QPushButton* button : {CmdOK_, CmdQuit_}) button->setAutoDefault(true);

  setTabOrder(TxtInUserId_, TxtPassWd_);
  setTabOrder(TxtPassWd_, CmdOK_);
  setTabOrder(CmdOK_, CmdQuit_);
  for (QWidget* w : {static_cast<QWidget*>(TxtInUserId_), static_cast<QWidget*>(TxtPassWd_),
                     static_cast<QWidget*>(CmdOK_), static_cast<QWidget*>(CmdQuit_)}) {
    w->installEventFilter(this);
  }

  connect(CmdOK_, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
  connect(CmdQuit_, &QPushButton::clicked, this, &QWidget::close);
  PlaceWindow(this, false);
}

void CredentialForm::enableButtonArrows() { buttonArrows_ = true; }

CredentialField CredentialForm::fieldKind(const QLineEdit* field) const {
  return field == TxtInUserId_ ? CredentialField::UserName : CredentialField::Password;
}

bool CredentialForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TxtInUserId_ || watched == TxtPassWd_) {
    auto* field = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
      case QEvent::KeyPress:
        return fieldKeyPress(field, static_cast<QKeyEvent*>(event));
      case QEvent::InputMethod: {
        // Committed text is judged as typed; what is still being composed is never shown.
        const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
        if (!committed.isEmpty()) applyTyped(field, committed);
        return true;
      }
      case QEvent::FocusOut:
        normalize(field);
        break;
      default:
        break;
    }
  } else if (buttonArrows_ && (watched == CmdOK_ || watched == CmdQuit_) && event->type() == QEvent::KeyPress) {
    return buttonKeyPress(static_cast<QPushButton*>(watched), static_cast<QKeyEvent*>(event));
  }
  return QDialog::eventFilter(watched, event);
}

bool CredentialForm::fieldKeyPress(QLineEdit* field, QKeyEvent* event) {
  const int key = event->key();
  // Keys that type nothing to the rules: the field and the window handle them.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) return false;

  // First the key itself: Enter, Up and Down move the focus.
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  QWidget* next = nullptr;
  if (field == TxtInUserId_) {
    if (enter || key == Qt::Key_Down) next = TxtPassWd_;
    if (key == Qt::Key_Up) next = CmdQuit_;
  } else {
    if (enter) normalize(field);
    if (enter || key == Qt::Key_Down) next = CmdOK_;
    if (key == Qt::Key_Up) next = TxtInUserId_;
  }
  if (next) next->setFocus(Qt::OtherFocusReason);

  // Then what it types, judged in this field even when the focus has moved on.
  const QString typed = CharactersOf(event);
  if (typed.isEmpty()) return next != nullptr;
  applyTyped(field, typed);
  return true;
}

bool CredentialForm::buttonKeyPress(QPushButton* button, QKeyEvent* event) {
  QWidget* up = button == CmdOK_ ? static_cast<QWidget*>(TxtPassWd_) : CmdOK_;
  QWidget* down = button == CmdOK_ ? static_cast<QWidget*>(CmdQuit_) : TxtInUserId_;
  if (event->key() == Qt::Key_Up) {
    up->setFocus(Qt::OtherFocusReason);
    return true;
  }
  if (event->key() == Qt::Key_Down) {
    down->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return false;
}

void CredentialForm::applyTyped(QLineEdit* field, const QString& typed) {
  const CredentialField kind = fieldKind(field);
  for (char32_t c : typed.toUcs4()) {
    const TypedCharacter judged = JudgeTypedCharacter(kind, static_cast<std::size_t>(field->text().size()), c);
    switch (judged.action) {
      case TypedAction::Insert:
        field->insert(QString(QChar::fromLatin1(judged.inserted)));
        break;
      case TypedAction::Backspace:
        field->backspace();
        break;
      case TypedAction::Enter:
        if (kind == CredentialField::UserName) {
          TxtPassWd_->setFocus(Qt::OtherFocusReason);
        } else {
          CmdOK_Click();
        }
        break;
      case TypedAction::Discard:
        break;
      case TypedAction::Refuse:
        boxes_.Show(FullFieldMessage(kind), messageTitle_);
        break;
    }
  }
}

void CredentialForm::normalize(QLineEdit* field) {
  if (field->text().isEmpty()) return;
  const QString normalized = QString::fromStdString(NormalizeCredentialText(field->text().toStdString()));
  if (normalized != field->text()) field->setText(normalized);
}

void CredentialForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void CredentialForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TxtInUserId_->setFocus(Qt::OtherFocusReason);
}

PassLogIn::PassLogIn(const EnvConst& settings, MessageBoxes& boxes, QWidget* parent)
    : CredentialForm({"PassLogIn", "託收票據轉檔系統", "使用者名稱 :", "使用者密碼 :", kLoginTitle}, boxes, parent),
      settings_(settings) {
  enableButtonArrows();
}

void PassLogIn::CmdOK_Click() {
  const LoginOutcome outcome =
      CheckLogin(settings_, TxtInUserId()->text().toStdString(), TxtPassWd()->text().toStdString());
  if (outcome == LoginOutcome::Accepted) {
    BusyPointer busy;
    // The main menu opens before this window closes, so that the program never
    // stands without a window (closing the last one ends it).
    emit loggedIn();
    close();
    return;
  }
  boxes_.Show(outcome == LoginOutcome::NameMissing ? kNameMissingText : kLoginRefusedText, messageTitle_);
  TxtPassWd()->clear();
  TxtInUserId()->clear();
  TxtInUserId()->setFocus(Qt::OtherFocusReason);
}

}  // namespace zivozo
