// The program's entry: start-up, then the first window.
#include <QApplication>
#include <QFont>

#include "common/AppPaths.h"
#include "platform/QtMessageBoxes.h"
#include "shell/Startup.h"
#include "shell/mainmenu.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("zivozo");
  const std::filesystem::path appDir = zivozo::PathFromUtf8(QCoreApplication::applicationDirPath().toStdString());

  zivozo::QtMessageBoxes boxes;
  zivozo::StartupResult startup = zivozo::RunStartup(appDir, boxes);

  zivozo::mainmenu window(appDir, boxes);
  window.show();
  return app.exec();
}
