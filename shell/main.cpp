// The program's entry: start-up, then the login window, which hands over to the
// main menu.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "common/AppPaths.h"
#include "platform/DriveList.h"
#include "platform/FocusReturn.h"
#include "platform/ProgramStyle.h"
#include "platform/QtDetailListPrinter.h"
#include "platform/QtFileDialog.h"
#include "platform/QtMediaSource.h"
#include "platform/QtMessageBoxes.h"
#include "shell/PassLogIn.h"
#include "shell/Startup.h"
#include "shell/mainmenu.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("zivozo");
  // The platform's own dialogs (file choice, folder choice) speak Traditional Chinese too.
  QTranslator qtTexts;
  if (qtTexts.load("qtbase_zh_TW", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }
  zivozo::ProgramStyle::InstallOnApplication();
  zivozo::FocusReturn::InstallOnApplication();
  const std::filesystem::path appDir = zivozo::PathFromUtf8(QCoreApplication::applicationDirPath().toStdString());

  zivozo::QtMessageBoxes boxes;
  zivozo::QtFileDialog files;
  zivozo::QtMediaSource media;
  zivozo::QtDetailListPrinter printer(appDir);
  // The folder stays locked to this run until the program ends.
  zivozo::StartupResult startup = zivozo::RunStartup(appDir, boxes);
  if (!startup.folderLock) return 1;

  zivozo::MediumMemory lastMedium;
  const zivozo::WindowServices services{appDir, &boxes, &files, &media, &printer, &lastMedium};

  // The main menu lives from a successful login to the end of the run; the
  // program ends when its last window closes (離 開 of the login, or the menu).
  std::unique_ptr<zivozo::mainmenu> menu;
  zivozo::PassLogIn login(startup.settings, boxes);
  QObject::connect(&login, &zivozo::PassLogIn::loggedIn, [&menu, &services] {
    menu = std::make_unique<zivozo::mainmenu>(services);
    menu->show();
  });
  login.show();
  return app.exec();
}
