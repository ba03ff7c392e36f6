#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zivozo {

void PlaceWindow(QWidget* window, bool growOnSmallScreen) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  QSize size = window->size();
  if (growOnSmallScreen && area.width() == 800 && area.height() == 600) {
    size = QSize(size.width() * 5 / 4, size.height() * 5 / 4);
    window->resize(size);
  }
  const QSize frame = window->frameGeometry().size().expandedTo(size);
  const int left = area.x() + (area.width() - frame.width()) / 2;
  const int top = area.y() + (area.height() - frame.height() - TwipsToPixels(420)) / 2;
  window->move(left, std::max(area.y(), top));
}

}  // namespace zivozo

namespace zivozo {

void PaintWindowBlue(QWidget* window) {
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, kWindowBlue);
  window->setPalette(pal);
  window->setAutoFillBackground(true);
}

}  // namespace zivozo
