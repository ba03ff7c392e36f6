// The error window and the main window.
#include <QAction>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "GuiSupport.h"
#include "TestSupport.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBoxes.h"
#include "shell/Form1.h"
#include "shell/mainmenu.h"

namespace zivozo {

class ShellWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void errorWindowShowsTheTextAndCloses() {
    Form1 window;
    QCOMPARE(window.windowTitle(), QString("錯誤訊息"));
    window.setText("");
    QCOMPARE(window.text(), QString());
    std::string many;
    for (int i = 1; i <= 500; ++i) many += std::to_string(i) + ".0001234 1151231 row\r\n";
    window.setText(many);
    QCOMPARE(window.text().count('\n'), 500);
    QVERIFY(window.text().startsWith("1.0001234 1151231 row\n2."));
    window.show();
    auto* leave = window.findChild<QPushButton*>("Command1");
    QCOMPARE(leave->text(), QString("離開"));
    leave->click();
    QVERIFY(!window.isVisible());
  }

  void mainMenuEndsWithItsExitItem() {
    test::TempDir app;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialog files;
    test::FakeMediaSource media;
    test::FakePrinter printer;
    mainmenu window({app.path(), &boxes, &files, &media, &printer});
    QCOMPARE(window.windowTitle(), QString("Veltrona-託收票據轉檔系統"));
    window.show();
    window.findChild<QAction*>("EXITMENU")->trigger();
    QVERIFY(!window.isVisible());
  }
};

}  // namespace zivozo

QTEST_MAIN(zivozo::ShellWindowsTest)
#include "ShellWindowsTest.moc"
