/*
 * Builds the main window's three menus and opens each chosen window as a modal dialog on the
 * stack, which blocks until it is closed and is destroyed on return. The two import windows get
 * the menu's value sets, which live as long as the menu, so they last for the run. The other
 * windows are built from the services alone each time.
 */
#include "shell/mainmenu.h"

#include <QMenuBar>

#include "excel/frmscldata.h"
#include "platform/WindowPlacement.h"
#include "shell/ChgPasWd.h"
#include "text/frmscldata1.h"

namespace zivozo {

mainmenu::mainmenu(const WindowServices& services, QWidget* parent) : QMainWindow(parent), services_(services) {
  setObjectName("mainmenu");
  setWindowTitle("Veltrona-託收票據轉檔系統");
  resize(TwipsToPixels(5895), TwipsToPixels(3600));

  QMenu* excelTrans = menuBar()->addMenu("EXCEL轉檔作業區");
  excelTrans->setObjectName("ExcelTrans");
  QAction* defExcel = excelTrans->addAction("設定EXCEL欄位對照表");
  defExcel->setObjectName("DefExcel");
  connect(defExcel, &QAction::triggered, this, &mainmenu::DefExcel_Click);
  QAction* inputExcel = excelTrans->addAction("匯入EXCEL");
  inputExcel->setObjectName("INPUTexcel");
  connect(inputExcel, &QAction::triggered, this, &mainmenu::INPUTexcel_Click);

  QMenu* wordTrans = menuBar()->addMenu("文字轉檔作業區");
  wordTrans->setObjectName("WordTrans");
  QAction* defno = wordTrans->addAction("設定擷取資料位置");
  defno->setObjectName("defno");
  connect(defno, &QAction::triggered, this, &mainmenu::defno_Click);
  QAction* inputword = wordTrans->addAction("匯入文字檔");
  inputword->setObjectName("inputword");
  connect(inputword, &QAction::triggered, this, &mainmenu::inputword_Click);

  QMenu* setup = menuBar()->addMenu("設定");
  setup->setObjectName("setup");
  QAction* chgpass = setup->addAction("變更密碼");
  chgpass->setObjectName("chgpass");
  connect(chgpass, &QAction::triggered, this, &mainmenu::chgpass_Click);
  QAction* exitMenu = setup->addAction("結束");
  exitMenu->setObjectName("EXITMENU");
  // 結束 closes the main window, and as the last window this ends the program.
  connect(exitMenu, &QAction::triggered, this, &QWidget::close);

  PlaceWindow(this, true);
}

void mainmenu::DefExcel_Click() {
  frmscldata window(services_, this);
  window.exec();
}

void mainmenu::INPUTexcel_Click() {
  // excelValues_ belongs to the menu, so it outlives this window and stays for the next import in
  // the run.
  frmExcelToAccess window(services_, excelValues_, this);
  window.exec();
}

void mainmenu::defno_Click() {
  frmscldata1 window(services_, this);
  window.exec();
}

void mainmenu::chgpass_Click() {
  // The password change takes only the folder and the message boxes, not the whole set of
  // services.
  ChgPasWd window(services_.appDir, *services_.boxes, this);
  window.exec();
}

void mainmenu::inputword_Click() {
  // textValues_ belongs to the menu as well, so the text import finds it again on each opening.
  frmloadstu window(services_, textValues_, this);
  window.exec();
}

}  // namespace zivozo
