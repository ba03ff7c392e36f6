#include "platform/TextFit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zivozo {
namespace {

// The least distance of a frame's caption from the window's left edge.
constexpr int kCaptionInset = 8;

// The controls placed by position inside `parent`: its child widgets that are
// no windows of their own, when no layout arranges them.
std::vector<QWidget*> PlacedChildren(QWidget* parent) {
  std::vector<QWidget*> children;
  if (parent->layout()) return children;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child && !child->isWindow()) children.push_back(child);
  }
  return children;
}

// Sets the size of a window, keeping a fixed size fixed.
void ResizeWindow(QWidget* window, QSize size) {
  if (window->minimumSize() == window->maximumSize()) {
    window->setFixedSize(size);
  } else {
    window->resize(size);
  }
}

int Scaled(int pixels, double factor) { return static_cast<int>(std::lround(pixels * factor)); }

void ScaleGeometry(QWidget* parent, double factor) {
  for (QWidget* child : PlacedChildren(parent)) {
    const QRect r = child->geometry();
    child->setGeometry(Scaled(r.x(), factor), Scaled(r.y(), factor), Scaled(r.width(), factor),
                       Scaled(r.height(), factor));
    ScaleGeometry(child, factor);
  }
}

QSize TextSize(const QWidget* widget, const QString& text) {
  return widget->fontMetrics().size(Qt::TextShowMnemonic, text);
}

QSize PushButtonRoom(const QPushButton* button) {
  QSize content = TextSize(button, button->text());
  if (!button->icon().isNull()) {
    content.rwidth() += button->iconSize().width() + 4;
    content.setHeight(std::max(content.height(), button->iconSize().height()));
  }
  const QStyle* style = button->style();
  QStyleOptionButton option;
  option.initFrom(button);
  // What the style keeps round the caption: the button's own margin and frame,
  // and the ring of a default button.
  int around = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
  if (button->autoDefault() || button->isDefault()) {
    around += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button);
  }
  return content + QSize(around, around);
}

QSize LabelRoom(const QLabel* label) {
  if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return {};
  // A text that wraps keeps its width and needs the height of its lines.
  if (label->wordWrap()) return QSize(label->width(), label->heightForWidth(label->width()));
  // The frame and the margins lie between the label's edge and its text.
  const QSize around = label->size() - label->contentsRect().size();
  QSize text =
      label->fontMetrics().boundingRect(QRect(0, 0, 1 << 16, 1 << 16), Qt::TextShowMnemonic, label->text()).size();
  if (label->indent() > 0) text.rwidth() += label->indent();
  return text + around;
}

QSize GroupBoxRoom(const QGroupBox* box) {
  const QRect label = FrameCaptionRect(box);
  if (label.isEmpty()) return {};
  // As much room after the title as the style leaves before it.
  return QSize(label.right() + 1 + std::max(label.left(), 4), box->height());
}

// Siblings of `control` that share a band with it (its row when `horizontal`,
// else its column) and do not overlap it now.
std::vector<QWidget*> Neighbours(QWidget* control, bool horizontal) {
  std::vector<QWidget*> found;
  const QRect r = control->geometry();
  for (QWidget* sibling : PlacedChildren(control->parentWidget())) {
    if (sibling == control) continue;
    const QRect s = sibling->geometry();
    if (s.intersects(r)) continue;
    const bool shareBand = horizontal ? (s.top() <= r.bottom() && s.bottom() >= r.top())
                                      : (s.left() <= r.right() && s.right() >= r.left());
    if (shareBand) found.push_back(sibling);
  }
  return found;
}

// Widens (`horizontal`) or heightens `control` by `extra` pixels: into the free
// room after it, then before it, and what is still missing by moving the
// controls after it on its row or column further away.
void Grow(QWidget* control, int extra, bool horizontal) {
  QWidget* parent = control->parentWidget();
  QRect r = control->geometry();
  const auto start = [horizontal](const QRect& q) { return horizontal ? q.left() : q.top(); };
  const auto end = [horizontal](const QRect& q) { return horizontal ? q.right() + 1 : q.bottom() + 1; };
  const std::vector<QWidget*> neighbours = Neighbours(control, horizontal);
  // A few pixels stay free at the edges of the parent and beside neighbours.
  constexpr int kEdge = 4;
  int before = std::min(start(r), kEdge);
  int after = std::max(end(r), (horizontal ? parent->width() : parent->height()) - kEdge);
  // A grown control keeps a small gap to its neighbours, unless it was laid
  // out closer to them already.
  for (QWidget* n : neighbours) {
    const QRect s = n->geometry();
    if (end(s) <= start(r)) before = std::max(before, std::min(end(s) + kEdge, start(r)));
    if (start(s) >= end(r)) after = std::min(after, std::max(start(s) - kEdge, end(r)));
  }
  const int intoAfter = std::clamp(after - end(r), 0, extra);
  const int intoBefore = std::clamp(start(r) - before, 0, extra - intoAfter);
  const int pushed = extra - intoAfter - intoBefore;
  if (pushed > 0) {
    for (QWidget* n : neighbours) {
      if (start(n->geometry()) >= end(r)) n->move(n->pos() + (horizontal ? QPoint(pushed, 0) : QPoint(0, pushed)));
    }
  }
  if (horizontal) {
    r = QRect(r.left() - intoBefore, r.top(), r.width() + extra, r.height());
  } else {
    r = QRect(r.left(), r.top() - intoBefore, r.width(), r.height() + extra);
  }
  control->setGeometry(r);
}

// Grows `parent` to hold every control placed in it.
void HoldChildren(QWidget* parent) {
  QRect all(QPoint(0, 0), parent->size());
  for (QWidget* child : PlacedChildren(parent)) all |= child->geometry();
  if (all.size() != parent->size()) {
    const QSize size = (all.size() + QSize(4, 4)).expandedTo(parent->size());
    if (parent->isWindow()) {
      ResizeWindow(parent, size);
    } else {
      parent->resize(size);
    }
  }
}

// The caption of a frame that stands at the window's edge is set in from it,
// as far as the style sets it in from the frame's own edge elsewhere.
void KeepCaptionOffTheEdge(QGroupBox* box) {
  const QRect caption = FrameCaptionRect(box);
  const int left = box->mapTo(box->window(), caption.topLeft()).x();
  if (caption.isEmpty() || left >= kCaptionInset) return;
  box->setStyleSheet(QString("QGroupBox::title { subcontrol-origin: margin; left: %1px; }").arg(kCaptionInset - left));
}

void FitChildren(QWidget* parent) {
  for (QWidget* child : PlacedChildren(parent)) {
    if (auto* box = qobject_cast<QGroupBox*>(child)) KeepCaptionOffTheEdge(box);
    FitChildren(child);
    const QSize room = CaptionRoom(child);
    if (!room.isValid()) continue;
    if (room.width() > child->width()) Grow(child, room.width() - child->width(), true);
    if (room.height() > child->height()) Grow(child, room.height() - child->height(), false);
  }
  HoldChildren(parent);
}

}  // namespace

QRect FrameCaptionRect(const QGroupBox* box) {
  if (box->title().isEmpty()) return {};
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.textAlignment = box->alignment();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
}

double FontResolutionScale(const QWidget* widget) { return std::max(1.0, widget->logicalDpiX() / 96.0); }

QSize CaptionRoom(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return LabelRoom(label);
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    return button->text().isEmpty() ? QSize() : PushButtonRoom(button);
  }
  if (const auto* tool = qobject_cast<const QToolButton*>(control)) return tool->sizeHint();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->sizeHint();
  if (const auto* box = qobject_cast<const QGroupBox*>(control)) return GroupBoxRoom(box);
  return {};
}

void FitWindowToTexts(QWidget* window) {
  const double factor = FontResolutionScale(window);
  if (factor > 1.01) {
    ResizeWindow(window, QSize(Scaled(window->width(), factor), Scaled(window->height(), factor)));
    ScaleGeometry(window, factor);
  }
  FitChildren(window);
}

}  // namespace zivozo
