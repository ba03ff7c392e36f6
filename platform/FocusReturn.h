#pragma once
// Gives the keyboard focus back to the window that opened a modal window (a
// dialog, a message box, a file dialog) when that window closes, however it was
// closed: its own buttons, Escape or the close box. Without it the focus is
// left to the window manager, which may give it to no window at all.
#include <QObject>

namespace zivozo {

class FocusReturn : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Watches every window of the application.
  static void InstallOnApplication();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zivozo
