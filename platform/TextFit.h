#pragma once
// Captions that are never cut: the windows place their controls by fixed
// positions, which were laid out for fonts at 96 dots per inch. Where the font
// resolution is higher, or a caption is wider in the installed face, the
// controls grow instead of cutting their texts.
#include <QSize>

class QGroupBox;
class QRect;
class QWidget;

namespace zivozo {

// Scales the geometry of `window` and of every control placed by position in
// it to the font resolution (1.25 times at 120 dots per inch), then grows each
// label, button and frame whose caption would be cut: first into the free room
// beside it on its row, then by moving the controls to its right further
// right; a window or frame grows to hold what it contains. Controls whose
// captions fit keep their places and sizes.
void FitWindowToTexts(QWidget* window);

// The size `control` needs to show its caption whole with its current font
// (its frame and margins included; a label that wraps its text keeps its
// width); an invalid size when it shows no caption (a text box, a list, an
// empty label).
QSize CaptionRoom(const QWidget* control);

// Where the caption of a frame stands inside it; empty without a caption.
QRect FrameCaptionRect(const QGroupBox* box);

// The factor between the font resolution of `widget`'s screen and 96 dots
// per inch, never below 1.
double FontResolutionScale(const QWidget* widget);

}  // namespace zivozo
