#include "platform/BusyIndicator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <exception>
#include <future>
#include <thread>

namespace zivozo {
namespace {

using namespace std::chrono_literals;

// Work that ends within this time shows only the busy pointer, so a small
// workbook does not flash a box.
constexpr auto kQuietTime = 150ms;

}  // namespace

BusyDialog::BusyDialog(QWidget* parent, const QString& text)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("BusyDialog");
  setWindowTitle(parent != nullptr ? parent->windowTitle() : QString());
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(text, this);
  label->setObjectName("BusyText");
  auto* bar = new QProgressBar(this);
  bar->setObjectName("BusyBar");
  bar->setRange(0, 0);  // a running bar: the length of the work is not known
  bar->setTextVisible(false);
  layout->addWidget(label);
  layout->addWidget(bar);
  setMinimumWidth(320);
}

void BusyDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

void RunWhileBusy(QWidget* window, const QString& text, const std::function<void()>& work) {
  std::exception_ptr failure;
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  struct CursorBack {
    ~CursorBack() { QApplication::restoreOverrideCursor(); }
  } cursorBack;
  {
    // Joined when this block is left in any way, before what it uses goes.
    std::jthread worker([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      done.set_value();
    });
    if (finished.wait_for(kQuietTime) != std::future_status::ready) {
      BusyDialog dialog(window, text);
      dialog.open();
      QEventLoop loop;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished.wait_for(0s) == std::future_status::ready) loop.quit();
      });
      poll.start(30);
      loop.exec();
      dialog.hide();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zivozo
