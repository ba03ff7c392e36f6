#pragma once
// Message boxes shown as real modal Qt dialogs.
#include <QPointer>
#include <QWidget>

#include "platform/MessageBoxes.h"

namespace zivozo {

// The width a message box needs for its title to show whole in the title bar.
int MessageBoxTitleRoom(const QString& title);

class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  MsgAnswer Show(std::string_view text, std::string_view title, MsgIcon icon, MsgButtons buttons) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace zivozo
