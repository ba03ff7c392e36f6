#pragma once
// The program's look over the platform's own style: a focus frame that stands
// out on the light blue of the windows.
#include <QColor>
#include <QProxyStyle>

namespace zivozo {

class ProgramStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // The dark blue of the focus frame: clearly darker than the windows' light
  // blue and than the grey of the buttons.
  static inline const QColor kFocusColor{0, 0, 96};

  // Over the application's default style.
  ProgramStyle();

  // Makes it the style of every window of the application.
  static void InstallOnApplication();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  // A push button with the focus gets the focus frame too, which some styles
  // leave to a faint outline of the button.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

}  // namespace zivozo
