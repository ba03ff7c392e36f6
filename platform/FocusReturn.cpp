#include "platform/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zivozo {

void FocusReturn::InstallOnApplication() {
  static FocusReturn* filter = nullptr;
  if (filter) return;
  filter = new FocusReturn(qApp);
  qApp->installEventFilter(filter);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
  auto* closed = static_cast<QWidget*>(watched);
  if (!closed->isWindow() || !closed->isModal() || !closed->parentWidget()) return false;
  // Once the closed window has left the modal stack, the opener takes the
  // focus back, on the widget that held it when the modal window opened.
  QPointer<QWidget> opener = closed->parentWidget()->window();
  QTimer::singleShot(0, opener, [opener] {
    if (!opener || !opener->isVisible()) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != opener) return;  // another modal window is open now
    opener->raise();
    opener->activateWindow();
    if (QWidget* last = opener->focusWidget()) {
      last->setFocus(Qt::ActiveWindowFocusReason);
    } else {
      opener->setFocus(Qt::ActiveWindowFocusReason);
    }
  });
  return false;
}

}  // namespace zivozo
