#include "shell/mainmenu.h"

#include <QMenuBar>

#include "platform/MessageBoxes.h"

namespace zivozo {

mainmenu::mainmenu(std::filesystem::path appDir, MessageBoxes& boxes, QWidget* parent)
    : QMainWindow(parent), appDir_(std::move(appDir)), boxes_(boxes) {
  setWindowTitle("Veltrona-託收票據轉檔系統");
  resize(393, 240);  // 5895 x 3600 twips at 96 dpi

  QMenu* wordTrans = menuBar()->addMenu("文字轉檔作業區");
  wordTrans->setObjectName("WordTrans");
  QMenu* setup = menuBar()->addMenu("設定");
  setup->setObjectName("setup");
  QAction* exitMenu = setup->addAction("結束");
  exitMenu->setObjectName("EXITMENU");
  connect(exitMenu, &QAction::triggered, this, &QWidget::close);
}

}  // namespace zivozo
