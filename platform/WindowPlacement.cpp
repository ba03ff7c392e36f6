/*
 * Sizes and centres a window on its screen after its controls have grown to fit their captions.
 * PlacedGeometry does the arithmetic on its own, so it needs no screen or widget. PaintWindowBlue
 * gives a window the blue background.
 */
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/TextFit.h"

namespace zivozo {

QRect PlacedGeometry(QSize size, QSize frameExtra, QRect screen, bool growOnSmallScreen) {
  // Only a screen of exactly 800 x 600 triggers the growth. For example, 640 x 400 becomes 800 x
  // 500, and integer division drops any remainder.
  if (growOnSmallScreen && screen.width() == 800 && screen.height() == 600) {
    size = QSize(size.width() * 5 / 4, size.height() * 5 / 4);
  }
  const QSize frame = size + frameExtra;
  const int left = screen.x() + (screen.width() - frame.width()) / 2;
  // The frame size, not the client size, is centred, and 420 twips (28 pixels) come off the height
  // before halving. A 400-high client with 40 pixels of frame on a 600-high screen at y 0 gets a
  // top of (600 - 440 - 28) / 2 = 66.
  const int top = screen.y() + (screen.height() - frame.height() - TwipsToPixels(420)) / 2;
  // A frame taller than its share of the screen is held at the screen's top edge; the returned
  // rectangle carries the client size, not the frame's.
  return QRect(QPoint(left, std::max(screen.y(), top)), size);
}

void PlaceWindow(QWidget* window, bool growOnSmallScreen) {
  // Fitting runs first, so the centring and growth work on the already grown size.
  FitWindowToTexts(window);
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame's extra is clamped at zero in each direction, so a negative difference never shrinks
  // the frame that is centred.
  const QSize extra = (window->frameGeometry().size() - window->size()).expandedTo(QSize(0, 0));
  const QRect placed = PlacedGeometry(window->size(), extra, screen->geometry(), growOnSmallScreen);
  // A window of fixed size grows only when its fixed size does.
  if (window->minimumSize() == window->maximumSize()) {
    window->setFixedSize(placed.size());
  } else {
    window->resize(placed.size());
  }
  window->move(placed.topLeft());
}

}  // namespace zivozo

namespace zivozo {

void PaintWindowBlue(QWidget* window) {
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, kWindowBlue);
  window->setPalette(pal);
  // Auto fill makes the palette's Window colour paint the widget's background.
  window->setAutoFillBackground(true);
}

}  // namespace zivozo
