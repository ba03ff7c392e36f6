#pragma once
class QWidget;

namespace zivozo {

// Twips (1/1440 inch) in pixels at the usual 96 dots per inch.
constexpr int TwipsToPixels(int twips) { return (twips + 7) / 15; }

// Sizes and places a window as it opens: on a screen of exactly 800 x 600
// pixels it grows by a quarter when `growOnSmallScreen`; it is centred
// horizontally and placed vertically with 420 twips kept free at the bottom.
void PlaceWindow(QWidget* window, bool growOnSmallScreen);

}  // namespace zivozo
