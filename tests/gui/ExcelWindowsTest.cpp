// The Excel column mapping window, driven offscreen with scripted message boxes.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "TestSupport.h"
#include "excel/frmscldata.h"
#include "platform/ScriptedMessageBoxes.h"

namespace zivozo {

class ExcelWindowsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TempDir> app_;
  ScriptedMessageBoxes boxes_;

  WindowServices services() { return {app_->path(), &boxes_, nullptr, nullptr, nullptr}; }
  std::filesystem::path ini() const { return *app_ / "scldata.ini"; }
  QString lastText() const { return QString::fromStdString(boxes_.shown.back().text); }
  QString lastTitle() const { return QString::fromStdString(boxes_.shown.back().title); }

 private slots:
  void init() {
    app_ = std::make_unique<test::TempDir>();
    boxes_ = ScriptedMessageBoxes();
  }

  void opensWithStarsAndItsLayout() {
    frmscldata window(services());
    QCOMPARE(window.windowTitle(), QString("EXCEL欄位對照表"));
    const char* names[7] = {"TEXT1", "TEXT2", "TEXT3", "Text4", "Text5", "Text6", "Text7"};
    for (int n = 1; n <= 7; ++n) {
      QCOMPARE(window.box(n)->objectName(), QString(names[n - 1]));
      QCOMPARE(window.box(n)->text(), QString("*"));
    }
    QCOMPARE(window.box(1)->maxLength(), 2);
    QCOMPARE(window.box(3)->maxLength(), 2);
    QCOMPARE(window.box(4)->maxLength(), 32767);
    QCOMPARE(window.palette().color(QPalette::Window), QColor(122, 150, 224));
    QCOMPARE(window.findChild<QLabel*>("Label8")->text(), QString("付款人帳號"));
    QCOMPARE(window.findChild<QLabel*>("Label8")->font().pointSizeF(), 12.0);
    QCOMPARE(window.findChild<QLabel*>("Label6_1")->text(), QString("備註"));
    QCOMPARE(window.findChild<QLabel*>("title2")->text(), QString("EXCEL欄位"));
    QCOMPARE(window.Cmdsure()->text(), QString("確定"));
    QCOMPARE(window.Cmdcancel()->text(), QString("離開"));
    QVERIFY(window.findChild<QLabel*>("Label1")->text().startsWith("設定EXCEL欄位對應"));
  }

  void savesTrimmedClosesAndReopensWithTheValues() {
    frmscldata window(services());
    window.show();
    const char* values[7] = {" A", "b ", "1", "00", "", "*", " 備註 "};
    for (int n = 1; n <= 7; ++n) window.box(n)->setText(values[n - 1]);
    window.Cmdsure()->click();
    QCOMPARE(boxes_.shown.size(), size_t(1));
    QCOMPARE(lastText(), QString("設定完成 !"));
    QCOMPARE(lastTitle(), QString("訊息"));
    QVERIFY(!window.isVisible());
    QCOMPARE(QString::fromStdString(test::ReadBytes(ini())),
             QString::fromStdString(test::Big5("[LDB]\r\n項目1 = A\r\n項目2 = b\r\n項目3 = 1\r\n項目4 = 00\r\n"
                                               "項目5 = \r\n項目6 = *\r\n項目7 = 備註\r\n\r\n")));
    frmscldata again(services());
    const char* expected[7] = {"A", "b", "1", "00", "", "*", "備註"};
    for (int n = 1; n <= 7; ++n) QCOMPARE(again.box(n)->text(), QString(expected[n - 1]));
  }

  void showsALongerValueFromTheFileWhole() {
    test::WriteBytes(ini(), test::Big5("[LDB]\r\n項目1 = ABC\r\n"));
    frmscldata window(services());
    QCOMPARE(window.box(1)->text(), QString("ABC"));
  }

  void refusesAnExactZeroAndStaysOpen() {
    test::WriteBytes(ini(), "before");
    frmscldata window(services());
    window.show();
    window.box(6)->setText("0");
    window.Cmdsure()->click();
    QCOMPARE(lastText(), QString("欄位資料不得為0，請重新輸入或空白!"));
    QCOMPARE(lastTitle(), QString("訊息"));
    QVERIFY(window.isVisible());
    QCOMPARE(window.box(6)->text(), QString("0"));
    QCOMPARE(test::ReadBytes(ini()), std::string("before"));
  }

  void failedSaveWarnsAndStaysOpen() {
    // An application folder that does not exist: the file cannot be written.
    WindowServices missing = services();
    missing.appDir /= "missing";
    frmscldata window(missing);
    window.show();
    window.Cmdsure()->click();
    QVERIFY(lastText().startsWith("設定更改失敗 !"));
    QVERIFY(lastText().size() > QString("設定更改失敗 !").size());
    QCOMPARE(lastTitle(), QString("錯誤警告"));
    QVERIFY(window.isVisible());
  }

  void leavingWritesNothing() {
    frmscldata window(services());
    window.show();
    window.box(1)->setText("A");
    window.Cmdcancel()->click();
    QVERIFY(!window.isVisible());
    QVERIFY(boxes_.shown.empty());
    QVERIFY(!std::filesystem::exists(ini()));
  }

  void arrowKeys_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("TEXT1 left") << "TEXT1" << int(Qt::Key_Left) << "Cmdsure";
    QTest::newRow("TEXT1 down") << "TEXT1" << int(Qt::Key_Down) << "TEXT2";
    QTest::newRow("TEXT3 right") << "TEXT3" << int(Qt::Key_Right) << "Text4";
    QTest::newRow("Text4 up") << "Text4" << int(Qt::Key_Up) << "TEXT3";
    QTest::newRow("Text6 down") << "Text6" << int(Qt::Key_Down) << "Cmdsure";
    QTest::newRow("Text6 left") << "Text6" << int(Qt::Key_Left) << "Text5";
    QTest::newRow("Text7 up") << "Text7" << int(Qt::Key_Up) << "Text5";
    QTest::newRow("Text7 right") << "Text7" << int(Qt::Key_Right) << "Cmdsure";
    QTest::newRow("Cmdsure up") << "Cmdsure" << int(Qt::Key_Up) << "Text6";
    QTest::newRow("Cmdsure left") << "Cmdsure" << int(Qt::Key_Left) << "Cmdsure";
    QTest::newRow("Cmdsure down") << "Cmdsure" << int(Qt::Key_Down) << "Cmdcancel";
    QTest::newRow("Cmdcancel up") << "Cmdcancel" << int(Qt::Key_Up) << "Text6";
    QTest::newRow("Cmdcancel down") << "Cmdcancel" << int(Qt::Key_Down) << "TEXT1";
  }

  void arrowKeys() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    frmscldata window(services());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* start = window.findChild<QWidget*>(from);
    start->setFocus();
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
  }

  void tabOrder() {
    frmscldata window(services());
    QStringList expected = {"TEXT1", "TEXT2", "TEXT3", "Text4", "Text5", "Text6", "Cmdsure", "Cmdcancel", "Text7"};
    QWidget* w = window.box(1);
    for (int i = 1; i < expected.size(); ++i) {
      w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
      QCOMPARE(w->objectName(), expected[i]);
    }
  }
};

}  // namespace zivozo

QTEST_MAIN(zivozo::ExcelWindowsTest)
#include "ExcelWindowsTest.moc"
