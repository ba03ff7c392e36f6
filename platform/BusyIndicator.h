#pragma once
// Long work of a window run off the user-interface thread while the window
// shows that it is busy and keeps repainting.
#include <QDialog>
#include <QString>
#include <functional>

class QWidget;

namespace zivozo {

// A small window-modal box with a text and a running bar (no value, no
// buttons). It cannot be closed by the user: while it stands, the window
// under it takes no input.
class BusyDialog : public QDialog {
  Q_OBJECT
 public:
  BusyDialog(QWidget* parent, const QString& text);
  void reject() override {}  // Esc does not close it

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// Runs `work` on a worker thread and returns when it is done; an exception of
// the work is thrown again here. Meanwhile the busy pointer is shown and, when
// the work takes longer than a moment, a BusyDialog with `text` over
// `window`, while events are processed so that every window repaints (a file
// dialog that has just closed leaves no trace on the window under it).
void RunWhileBusy(QWidget* window, const QString& text, const std::function<void()>& work);

}  // namespace zivozo
