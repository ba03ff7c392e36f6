// The error window and the main window.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include "GuiSupport.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "platform/DriveList.h"
#include "platform/FocusReturn.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBoxes.h"
#include "platform/WindowPlacement.h"
#include "shell/Form1.h"
#include "shell/MappingPreviewDialog.h"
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
    auto* leave = window.findChild<QAbstractButton*>("Command1");
    QCOMPARE(leave->text(), QString("離開"));
    leave->click();
    QVERIFY(!window.isVisible());
  }

  void driveListOffersMediaAndAnyFolder() {
    test::FakeMediaSource media;
    ScriptedFileDialog files;
    DriveList list(media, files);
    QVERIFY(!list.currentRoot());  // no medium, nothing chosen
    QCOMPARE(list.count(), 1);

    // Choosing the last entry asks for a folder; Cancel keeps the choice as it was.
    files.SetNextFolder(std::nullopt);
    list.setCurrentIndex(0);
    emit list.activated(0);
    QVERIFY(!list.currentRoot());
    files.SetNextFolder(std::filesystem::path("/tmp/stick"));
    emit list.activated(0);
    QCOMPARE(list.currentRoot().value(), std::filesystem::path("/tmp/stick"));

    // A medium inserted later is listed when the list is refreshed; the folder stays chosen.
    media.media.push_back({"USB", "/media/usb"});
    list.Refresh();
    QCOMPARE(list.currentRoot().value(), std::filesystem::path("/tmp/stick"));
    QCOMPARE(list.itemText(0), QString("USB"));
  }

  // Entries show the medium's name with the full path as tooltip; the open
  // list is as wide as its longest entry; the last choice is remembered for
  // the next list while it is still there.
  void driveListNamesMediaAndRemembersTheChoice() {
    test::TempDir folder;
    const std::filesystem::path chosen = folder.path() / "給銀行的磁片資料夾";
    std::filesystem::create_directories(chosen);
    test::FakeMediaSource media;
    media.media = {{"USB", "/media/usb"}, {"CARD", "/media/card"}};
    ScriptedFileDialog files;
    MediumMemory memory;
    {
      DriveList list(media, files, &memory);
      QCOMPARE(list.currentText(), QString("USB"));  // nothing remembered: the first medium
      QCOMPARE(list.itemData(1, Qt::ToolTipRole).toString(), QString("/media/card"));
      list.chooseFolder(chosen);
      QCOMPARE(list.currentText(), QString("給銀行的磁片資料夾"));
      QCOMPARE(list.toolTip(), QString::fromStdString(PathToUtf8(chosen)));
      list.show();
      list.showPopup();
      const int widest = list.fontMetrics().horizontalAdvance(QString::fromStdString(DriveList::kChooseFolderText));
      QVERIFY(list.view()->width() >= std::max(widest, list.fontMetrics().horizontalAdvance("給銀行的磁片資料夾")));
      list.hidePopup();
    }
    {
      DriveList list(media, files, &memory);
      QCOMPARE(list.currentRoot().value(), chosen);
      list.setCurrentIndex(1);
      emit list.activated(1);
    }
    DriveList card(media, files, &memory);
    QCOMPARE(card.currentText(), QString("CARD"));
    media.media.pop_back();  // the card is taken out: the first medium is chosen
    DriveList without(media, files, &memory);
    QCOMPARE(without.currentText(), QString("USB"));
  }

  void windowsPlaceThemselves_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<bool>("grow");
    QTest::addColumn<QRect>("placed");
    // Centred across; 420 twips (28 pixels) kept free below when centring down.
    QTest::newRow("1024x768") << QSize(400, 300) << QRect(0, 0, 1024, 768) << true << QRect(312, 220, 400, 300);
    QTest::newRow("800x600 grows") << QSize(400, 300) << QRect(0, 0, 800, 600) << true << QRect(150, 98, 500, 375);
    QTest::newRow("800x600 fixed") << QSize(400, 300) << QRect(0, 0, 800, 600) << false << QRect(200, 136, 400, 300);
    QTest::newRow("too tall") << QSize(400, 900) << QRect(0, 0, 1024, 768) << false << QRect(312, 0, 400, 900);
  }

  void windowsPlaceThemselves() {
    QFETCH(QSize, size);
    QFETCH(QRect, screen);
    QFETCH(bool, grow);
    QFETCH(QRect, placed);
    QCOMPARE(PlacedGeometry(size, QSize(0, 0), screen, grow), placed);
  }

  // Whatever closes a modal window, the window that opened it has the focus
  // again, on the widget that had it before.
  void focusReturnsToTheOpener() {
    FocusReturn::InstallOnApplication();
    test::TempDir app;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialog files;
    test::FakeMediaSource media;
    test::FakePrinter printer;
    mainmenu menu({app.path(), &boxes, &files, &media, &printer});
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    test::OnNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    menu.findChild<QAction*>("chgpass")->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&menu));

    QDialog opener(&menu);
    auto* button = new QPushButton("顯示錯誤筆數", &opener);
    auto* other = new QPushButton("離開", &opener);
    other->move(0, 40);
    QObject::connect(button, &QPushButton::clicked, [&opener] { Form1::ShowText("1.row\r\n", &opener); });
    opener.show();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    button->setFocus();
    test::OnNextModal([](QWidget* modal) { modal->findChild<QAbstractButton*>("Command1")->click(); });
    button->click();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&opener));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
  }

  // The preview says above its table why an import would end early, and
  // whether "確定" would refuse the settings as typed.
  void previewSaysWhyTheImportWouldEnd() {
    MappingPreviewDialog dialog("/in.txt", RejectedSource::TextLine);
    MappingPreview stops;
    stops.sourceRows = 9;
    stops.rows.resize(1);
    stops.rows[0].sourceRow = 1;
    stops.rows.push_back(StoppedRow(2, 13, "錯誤發生;錯誤代碼=13\n第 2 行：型態不符合"));
    stops.refusal = "欄位資料不得為0";
    dialog.showPreview(stops);
    QCOMPARE(dialog.notice()->text(),
             QString("依畫面上目前的設定（尚未儲存）顯示前 2 行（檔案共 9 行）；沒有匯入或儲存任何資料。\n"
                     "匯入會在第 2 行中止：錯誤發生;錯誤代碼=13 第 2 行：型態不符合\n"
                     "注意：按「確定」不會儲存這些設定：欄位資料不得為0"));
    QCOMPARE(dialog.table()->rowCount(), 2);
    QCOMPARE(dialog.table()->item(1, 1)->text(), QString("中止"));
    QCOMPARE(dialog.table()->horizontalHeaderItem(0)->text(), QString("行"));
    QVERIFY(dialog.sheets()->isHidden());

    MappingPreview missing;
    missing.EndBeforeRows(PreviewOutcome::SettingsMissing, 0, "未設定擷取位置，請設定後再使用此功能");
    dialog.showPreview(missing);
    QCOMPARE(dialog.notice()->text(), QString("匯入會在讀取任何一行之前中止：未設定擷取位置，請設定後再使用此功能"));
    QCOMPARE(dialog.table()->rowCount(), 0);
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
