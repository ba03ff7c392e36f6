// The program's entry: start-up, then the first window.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "common/AppPaths.h"
#include "platform/QtDetailListPrinter.h"
#include "platform/QtFileDialog.h"
#include "platform/QtMediaSource.h"
#include "platform/QtMessageBoxes.h"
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
  const std::filesystem::path appDir = zivozo::PathFromUtf8(QCoreApplication::applicationDirPath().toStdString());

  zivozo::QtMessageBoxes boxes;
  zivozo::QtFileDialog files;
  zivozo::QtMediaSource media;
  zivozo::QtDetailListPrinter printer(appDir);
  zivozo::StartupResult startup = zivozo::RunStartup(appDir, boxes);

  zivozo::mainmenu window({appDir, &boxes, &files, &media, &printer});
  window.show();
  return app.exec();
}
