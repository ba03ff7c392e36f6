#pragma once
// The login window, and the form of two credential fields over two buttons
// that it shares with the password change.
#include <QDialog>

#include "shell/Credentials.h"
#include "shell/EnvConst.h"

class QLineEdit;
class QPushButton;
class QKeyEvent;
class QShowEvent;

namespace zivozo {

class MessageBoxes;

// The busy pointer over the program's windows while it lives.
class BusyPointer {
 public:
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

// The user name and password fields with 確 認 and 離 開 below them, and the
// fields' key handling: Enter, Up and Down move the focus, typed characters
// pass the field rules, a full field refuses with its message under the
// window's message title, and a field that loses the focus is trimmed and
// upper-cased. Enter in the password field below its limit runs CmdOK_Click.
// Both fields hold only what the rules let in: pasting, dropping and input
// method text never get round them.
class CredentialForm : public QDialog {
  Q_OBJECT
 public:
  QLineEdit* TxtInUserId() const { return TxtInUserId_; }
  QLineEdit* TxtPassWd() const { return TxtPassWd_; }
  QPushButton* CmdOK() const { return CmdOK_; }
  QPushButton* CmdQuit() const { return CmdQuit_; }

 protected:
  struct Captions {
    const char* objectName;
    const char* window;
    const char* userLabel;
    const char* passwordLabel;
    const char* messageTitle;
  };
  CredentialForm(const Captions& captions, MessageBoxes& boxes, QWidget* parent);

  // The confirm action: the login or the save.
  virtual void CmdOK_Click() = 0;

  // Gives the buttons the arrow moves of the login: on 確 認 Up to the password
  // and Down to 離 開; on 離 開 Up to 確 認 and Down to the user name.
  void enableButtonArrows();

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape does not close the window: only its buttons do.
  void keyPressEvent(QKeyEvent* event) override;
  // Each time the window opens the focus goes to the user name.
  void showEvent(QShowEvent* event) override;

  MessageBoxes& boxes_;
  const char* messageTitle_;

 private:
  CredentialField fieldKind(const QLineEdit* field) const;
  bool fieldKeyPress(QLineEdit* field, QKeyEvent* event);
  bool buttonKeyPress(QPushButton* button, QKeyEvent* event);
  void applyTyped(QLineEdit* field, const QString& typed);
  void normalize(QLineEdit* field);

  QLineEdit* TxtInUserId_;
  QLineEdit* TxtPassWd_;
  QPushButton* CmdOK_;
  QPushButton* CmdQuit_;
  bool buttonArrows_ = false;
};

// The first window of the run: accepts only the stored credentials (upper-cased)
// and then emits loggedIn and closes for good; 離 開 closes it, which ends the
// program.
class PassLogIn : public CredentialForm {
  Q_OBJECT
 public:
  PassLogIn(const EnvConst& settings, MessageBoxes& boxes, QWidget* parent = nullptr);

 signals:
  // A successful login: the receiver opens the main menu. The window closes
  // right after.
  void loggedIn();

 protected:
  void CmdOK_Click() override;

 private:
  EnvConst settings_;
};

}  // namespace zivozo
