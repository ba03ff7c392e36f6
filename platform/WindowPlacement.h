#pragma once
#include <QColor>
#include <QRect>
#include <QWidget>

namespace zivozo {

// Twips (1/1440 inch) in pixels at the usual 96 dots per inch.
constexpr int TwipsToPixels(int twips) { return (twips + 7) / 15; }

// Sizes and places a window as it opens: its controls first grow where
// their captions would be cut (see FitWindowToTexts); on a screen of exactly 800 x 600
// pixels it grows by a quarter when `growOnSmallScreen`; it is centred
// horizontally and placed vertically with 420 twips kept free at the bottom.
void PlaceWindow(QWidget* window, bool growOnSmallScreen);

// Where PlaceWindow puts a window of `size` (plus `frameExtra` for its frame)
// on a screen with the geometry `screen`: its size and its top-left corner.
QRect PlacedGeometry(QSize size, QSize frameExtra, QRect screen, bool growOnSmallScreen);

// Names a control and places it by its left, top, width and height in twips.
template <typename W>
W* PlaceControl(W* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(name);
  widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
  return widget;
}

// The light blue of the program's settings and conversion windows.
inline const QColor kWindowBlue{122, 150, 224};

// Gives a window the light blue background.
void PaintWindowBlue(QWidget* window);

}  // namespace zivozo
