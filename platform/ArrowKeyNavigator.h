#pragma once
// Moves the focus between a window's controls with the arrow keys, by a fixed
// table: Left/Up go back, Right/Down go forward. Buttons react to Up and Down
// only, and keep the focus on Left and Right.
#include <QObject>
#include <map>

class QWidget;

namespace zivozo {

class ArrowKeyNavigator : public QObject {
  Q_OBJECT
 public:
  explicit ArrowKeyNavigator(QObject* parent) : QObject(parent) {}

  // From `from`, Left/Up moves to `back` and Right/Down to `forward`.
  void add(QWidget* from, QWidget* back, QWidget* forward, bool upDownOnly = false);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Moves {
    QWidget* back;
    QWidget* forward;
    bool upDownOnly;
  };
  std::map<QObject*, Moves> moves_;
};

}  // namespace zivozo
