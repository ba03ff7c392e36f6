#pragma once
// Stand-ins for the platform in window tests, and a way to close the modal
// window a click opens.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/DetailListPrinter.h"
#include "platform/MediaChooser.h"

namespace zivozo::test {

class FakeMediaSource : public MediaSource {
 public:
  std::vector<Medium> media;
  std::vector<Medium> RemovableMedia() override { return media; }
};

class FakePrinter : public DetailListPrinter {
 public:
  std::vector<std::vector<PrintedPage>> jobs;
  Result Print(const std::vector<PrintedPage>& pages) override {
    jobs.push_back(pages);
    return {true, ""};
  }
};

// Arranges for the next modal window to be inspected by `inspect` and then
// closed, so that a click which opens one returns.
template <typename F>
void OnNextModal(F inspect) {
  QTimer::singleShot(0, [inspect] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    inspect(modal);
    modal->close();
  });
}

inline void CloseNextModal() {
  OnNextModal([](QWidget*) {});
}

}  // namespace zivozo::test
