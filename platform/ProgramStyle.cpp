/*
 * Draws a two-pixel dark blue focus frame over the base style. drawPrimitive replaces the style's
 * own focus rectangle, and drawControl asks for that rectangle after painting a focused push
 * button, so both paths end in the same frame.
 */
#include "platform/ProgramStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace zivozo {

ProgramStyle::ProgramStyle() : QProxyStyle() {}

void ProgramStyle::InstallOnApplication() { QApplication::setStyle(new ProgramStyle); }

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
  QStyleOptionFocusRect focus;
  // Takes over only the base option's part (state, rect, palette and the like); the rect is then
  // narrowed to the button's focus area.
  focus.QStyleOption::operator=(*option);
  focus.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
  drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  if (element != PE_FrameFocusRect) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // A frame two pixels wide in dark blue, shown whenever the control has the
  // focus, whether it came by keyboard or by mouse.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(kFocusColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter->setBrush(Qt::NoBrush);
  // Set in by one pixel so that the two-pixel pen, centred on the edges, stays inside
  // option->rect.
  painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
  painter->restore();
}

}  // namespace zivozo
