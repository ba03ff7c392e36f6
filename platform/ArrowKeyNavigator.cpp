/*
 * Keeps, per watched widget, where Up/Left and Down/Right send the focus, and filters that
 * widget's key presses; adding a widget again replaces its entry.
 */
#include "platform/ArrowKeyNavigator.h"

#include <QKeyEvent>
#include <QWidget>

namespace zivozo {

void ArrowKeyNavigator::add(QWidget* from, QWidget* back, QWidget* forward, bool upDownOnly) {
  moves_[from] = {back, forward, upDownOnly};
  from->installEventFilter(this);
}

bool ArrowKeyNavigator::eventFilter(QObject* watched, QEvent* event) {
  auto it = moves_.find(watched);
  // Other events and unregistered objects go to the base filter, so typing in a box still works.
  if (event->type() != QEvent::KeyPress || it == moves_.end()) return QObject::eventFilter(watched, event);
  const Moves& moves = it->second;
  QWidget* target = nullptr;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
      target = moves.back;
      break;
    case Qt::Key_Down:
      target = moves.forward;
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // A push button would otherwise pass the focus along the tab chain.
      if (moves.upDownOnly) return true;
      target = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Left ? moves.back : moves.forward;
      break;
    default:
      return QObject::eventFilter(watched, event);
  }
  // Returning true consumes the arrow key.
  target->setFocus(Qt::OtherFocusReason);
  return true;
}

}  // namespace zivozo
