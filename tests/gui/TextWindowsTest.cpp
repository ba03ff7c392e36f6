// The text path's windows: the positions window and the conversion window,
// driven offscreen with scripted message boxes, file dialogs and media.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "GuiSupport.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "platform/DriveList.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBoxes.h"
#include "shell/AppFolder.h"
#include "shell/Form1.h"
#include "shell/MappingPreviewDialog.h"
#include "store/CollectionStore.h"
#include "text/frmloadstu.h"
#include "text/frmscldata1.h"

namespace zivozo {
namespace {

// Positions of the fixture lines: note 1-7, date 8-14, payer 15-28, amount
// 29-40, cents 41-42, bank 43-49, remark from byte 50 (one before its start).
constexpr const char* kPositionsIni =
    "[LDB]\r\n項目1 = 1\r\n項目2 = 8\r\n項目3 = 15\r\n項目4 = 8\r\n項目5 = 15\r\n項目6 = 29\r\n"
    "項目7 = 29\r\n項目8 = 41\r\n項目9 = 41\r\n項目10 = 43\r\n項目11 = 43\r\n項目12 = 50\r\n"
    "項目13 = 51\r\n項目14 = 71\r\n\r\n";

// An eleven-digit account, as long as Text1 allows, that the conversion window accepts;
// 12345678904, which differs only in the last digit, is the account the tests below expect to be
// refused.
constexpr const char* kValidAccount = "12345678903";

}  // namespace

// Drives the positions window (frmscldata1) and the conversion window (frmloadstu) through their
// buttons and reads the results from the fakes and from files in the temporary folders; init
// rebuilds the folders and the scripted state before every test.
class TextWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Temporary application folder, laid out by LayOutApplicationFolder in init; scldata1.ini, the
  // store and the transfile folder all live under it.
  std::unique_ptr<test::TempDir> app_;
  // Second temporary folder, standing for a removable medium and for a place outside transfile.
  std::unique_ptr<test::TempDir> medium_;
  // Records every message shown (text, title, icon, buttons) and hands out the answers queued with
  // SetNextAnswer, first queued first used.
  ScriptedMessageBoxes boxes_;
  ScriptedFileDialog files_;
  test::FakeMediaSource media_;
  test::FakePrinter printer_;
  // Shared by every conversion window built in one test, so what one opening leaves here, such as
  // the rejected rows, is seen by the next opening.
  TextConversionValues values_;
  // Remembers the medium chosen in one window for the next window built from the same services.
  MediumMemory lastMedium_;

  // Every window gets pointers to this fixture's fakes, so a test can inspect them after a click;
  // it dereferences app_, so it is valid only after init has run.
  WindowServices services() { return {app_->path(), &boxes_, &files_, &media_, &printer_, &lastMedium_}; }

  // Input files go under transfile in the Big5 encoding the windows read, converted from the UTF-8
  // text written in the test.
  void writeInput(const std::string& name, const std::string& utf8) {
    test::WriteBytes(*app_ / ("transfile/" + name), test::Big5(utf8));
  }

  // Chooses `name` in the conversion window through its file dialog.
  std::string inTransfer(const std::string& name) { return PathToUtf8(AppPaths{app_->path()}.transferDir() / name); }

  // Chooses `name` of folder transfile in the conversion window through its file dialog.
  void choose(frmloadstu& window, const std::string& name) {
    // The file is queued before the click, because Command1 opens the dialog and takes the queued
    // answer during the click.
    files_.SetNextFile(ChosenFile{inTransfer(name), name});
    window.Command1()->click();
  }

 private slots:
  // Runs before each test function (and each data row), so queued answers, recorded messages and
  // files from one test never reach the next; media_ is not reset here and keeps what initTestCase
  // or a test set.
  void init() {
    app_ = std::make_unique<test::TempDir>();
    medium_ = std::make_unique<test::TempDir>();
    LayOutApplicationFolder(app_->path());
    boxes_ = ScriptedMessageBoxes();
    files_ = ScriptedFileDialog();
    printer_.jobs.clear();
    values_ = TextConversionValues();
    lastMedium_ = MediumMemory();
  }

  // ---- positions window ----

  void positionsWindowShowsStarsWithoutAFile() {
    // With no scldata1.ini yet, all 14 boxes show the placeholder "*".
    frmscldata1 window(services());
    for (int n = 1; n <= 14; ++n) QCOMPARE(window.box(n)->text(), QString("*"));
    QCOMPARE(window.box(1)->maxLength(), 2);
    QCOMPARE(window.box(5)->maxLength(), 3);
  }

  void positionsWindowSavesTrimmedAndReopensWithThem() {
    frmscldata1 window(services());
    // Box 1 has a leading blank and box 12 a trailing one, while boxes 9, 10, 13 and 14 are empty;
    // reopening expects "1", "50" and "", so the saved values are trimmed and empty boxes stay
    // empty.
    const char* values[14] = {" 1", "8", "15", "8", "15", "29", "29", "41", "", "", "43", "50 ", "", ""};
    for (int n = 1; n <= 14; ++n) window.box(n)->setText(values[n - 1]);
    window.show();
    // A valid save shows exactly one message and hides the window.
    window.Cmdsure()->click();
    QCOMPARE(boxes_.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(boxes_.shown[0].text), QString("設定完成 !"));
    QCOMPARE(QString::fromStdString(boxes_.shown[0].title), QString("訊息"));
    QVERIFY(!window.isVisible());
    // A second window reads back what the first one wrote.
    frmscldata1 again(services());
    QCOMPARE(again.box(1)->text(), QString("1"));
    QCOMPARE(again.box(12)->text(), QString("50"));
    QCOMPARE(again.box(9)->text(), QString(""));
  }

  // A fresh window still holds "*" in every box, so the first save is refused as not a number and
  // no file is created.
  void positionsWindowRefusesAndFails() {
    frmscldata1 window(services());
    window.show();
    // "*" is no number: the save fails and nothing is written.
    window.Cmdsure()->click();
    QVERIFY(QString::fromStdString(boxes_.shown.back().text).startsWith("設定更改失敗 !"));
    QCOMPARE(QString::fromStdString(boxes_.shown.back().title), QString("錯誤警告"));
    QVERIFY(!std::filesystem::exists(*app_ / "scldata1.ini"));
    // A bank code of 6 bytes is refused with the fixed text.
    for (int n = 1; n <= 14; ++n) window.box(n)->setText("");
    window.box(3)->setText("15");
    window.box(6)->setText("29");
    window.box(11)->setText("43");
    window.box(12)->setText("49");
    window.Cmdsure()->click();
    QCOMPARE(QString::fromStdString(boxes_.shown.back().text),
             QString("欄位資料不得為0，請重新輸入或空白；\n\r付款行代號長度需為7位數、付款人帳號長度需為14位數"));
    QVERIFY(window.isVisible());
    QVERIFY(!std::filesystem::exists(*app_ / "scldata1.ini"));
  }

  // The saved positions take the due date from the amount; the window shows
  // them corrected but not saved. The preview cuts the lines by what is typed,
  // and neither the positions file nor the store changes.
  void positionsPreviewShowsTheTypedPositionsAndChangesNothing() {
    // Item 2 is saved as 33 instead of 8, so the window must show the saved, corrected value and
    // the test then types 8 for the preview.
    std::string saved = kPositionsIni;
    saved.replace(saved.find("項目2 = 8"), std::string("項目2 = 8").size(), "項目2 = 33");
    test::WriteBytes(*app_ / "scldata1.ini", test::Big5(saved));
    const std::filesystem::path database = *app_ / "ldb/school.mdb";
    // One stored item, so the store's bytes and its count of 1 can show that the preview wrote
    // nothing.
    CollectionStore::Open(database).InsertCollectionItem(
        {"9999999", "1000101", "12345678901234", "000000000100", "00", "0040018", "00012345678903", ""});
    // Three lines: the first valid with a remark, the second with the short note number "AB12"
    // padded with blanks, the third valid.
    writeInput("notes.txt",
               "0001234115123100012345678901000000001500050040018 備註一\r\n"
               "AB12   115123100012345678901000000002500000040018\r\n"
               "0005678115123100012345678902000000002500000040018\r\n");
    // Byte snapshots taken before the window opens, compared after the preview.
    const std::string iniBefore = test::ReadBytes(*app_ / "scldata1.ini");
    const std::string storeBefore = test::ReadBytes(database);

    frmscldata1 window(services());
    window.show();
    QCOMPARE(window.box(2)->text(), QString("33"));
    window.box(2)->setText("8");

    QStringList lines;
    QString notice, firstDate, firstRemark;
    // The preview is modal and blocks inside the click, so its contents are read by this callback,
    // which must be registered before the click; it collects columns 0 to 2 of every row, the
    // notice, and the date (column 4) and remark (column 9) of the first row.
    test::OnNextModal([&](QWidget* modal) {
      auto* preview = qobject_cast<MappingPreviewDialog*>(modal);
      QVERIFY(preview);
      QTableWidget* table = preview->table();
      for (int r = 0; r < table->rowCount(); ++r) {
        lines << table->item(r, 0)->text() + " " + table->item(r, 1)->text() + " " + table->item(r, 2)->text();
      }
      notice = preview->notice()->text();
      firstDate = table->item(0, 4)->text();
      firstRemark = table->item(0, 9)->text();
    });
    files_.SetNextFile(ChosenFile{inTransfer("notes.txt"), "notes.txt"});
    window.cmdPreview()->click();

    // The preview's file dialog opens in the transfer folder.
    QCOMPARE(files_.lastInitialFolder, AppPaths{app_->path()}.transferDir());
    // Rows 1 and 3 are accepted and row 2 is rejected with its reason, which shows the lines were
    // cut at the typed positions.
    QCOMPARE(lines, QStringList({"1 存入 ", "2 錯誤 票據號碼：不足 7 位", "3 存入 "}));
    // With box 2 at 8, the date is bytes 8 to 14 of the first line: after "0001234" (bytes 1 to 7)
    // comes "1151231".
    QCOMPARE(firstDate, QString("1151231"));
    QCOMPARE(firstRemark, QString("備註一"));
    QVERIFY2(notice.contains("檔案共 3 行"), qPrintable(notice));
    // The preview itself shows no message box and leaves the positions window open.
    QVERIFY(boxes_.shown.empty());
    QVERIFY(window.isVisible());
    QCOMPARE(test::ReadBytes(*app_ / "scldata1.ini"), iniBefore);
    QCOMPARE(test::ReadBytes(database), storeBefore);
    QCOMPARE(CollectionStore::Open(database).CountCollectionItems(), size_t(1));
  }

  // Each row names the focused control by its object name, the arrow key pressed and the object
  // name that should hold the focus afterwards.
  void positionsWindowArrowKeys_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("TEXT1 left") << "TEXT1" << int(Qt::Key_Left) << "Cmdsure";
    QTest::newRow("TEXT1 down") << "TEXT1" << int(Qt::Key_Down) << "TEXT4";
    QTest::newRow("TEXT5 right") << "TEXT5" << int(Qt::Key_Right) << "TEXT3";
    QTest::newRow("Text6 up") << "Text6" << int(Qt::Key_Up) << "TEXT3";
    QTest::newRow("Text12 down") << "Text12" << int(Qt::Key_Down) << "Cmdsure";
    QTest::newRow("Text13 up") << "Text13" << int(Qt::Key_Up) << "Text10";
    QTest::newRow("Text13 down") << "Text13" << int(Qt::Key_Down) << "Text12";
    QTest::newRow("Text14 right") << "Text14" << int(Qt::Key_Right) << "Cmdsure";
    QTest::newRow("Cmdsure up") << "Cmdsure" << int(Qt::Key_Up) << "Text12";
    QTest::newRow("Cmdsure down") << "Cmdsure" << int(Qt::Key_Down) << "Cmdcancel";
    QTest::newRow("Cmdcancel down") << "Cmdcancel" << int(Qt::Key_Down) << "TEXT1";
  }

  void positionsWindowArrowKeys() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    frmscldata1 window(services());
    window.show();
    // Waits for the window to become active, since keyboard focus and key clicks need it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* start = window.findChild<QWidget*>(from);
    start->setFocus();
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
  }

  void positionsWindowTabOrder() {
    frmscldata1 window(services());
    QStringList expected = {"TEXT1",   "TEXT4",     "TEXT2",  "TEXT5",  "TEXT3",     "Text6",
                            "Text7",   "Text8",     "Text9",  "Text10", "Text11",    "Text12",
                            "Cmdsure", "Cmdcancel", "Text13", "Text14", "cmdPreview"};
    // Walks the focus chain from box 1, skipping controls without tab focus, such as labels;
    // Text13, Text14 and cmdPreview follow the two buttons.
    QWidget* w = window.box(1);
    for (int i = 1; i < expected.size(); ++i) {
      w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
      QCOMPARE(w->objectName(), expected[i]);
    }
  }

  // ---- conversion window ----

  void conversionWindowOpensFresh() {
    // Before any import, only choosing a file and leaving are possible; importing, the diskette,
    // the drive list and the error list wait for an import.
    frmloadstu window(services(), values_);
    QVERIFY(window.Command1()->isEnabled());
    QVERIFY(window.Command3()->isEnabled());
    QVERIFY(!window.Command2()->isEnabled());
    QVERIFY(!window.Command4()->isEnabled());
    QVERIFY(!window.Drive1()->isEnabled());
    QVERIFY(!window.Command5()->isEnabled());
    QCOMPARE(window.Text1()->maxLength(), 11);
    QCOMPARE(window.Command4()->text(), QString("製作磁片(BC7) "));
  }

  void cancellingTheFileDialogKeepsTheChoice() {
    frmloadstu window(services(), values_);
    // nullopt stands for a cancelled file dialog: an information message, and import stays
    // disabled.
    files_.SetNextFile(std::nullopt);
    window.Command1()->click();
    QCOMPARE(QString::fromStdString(boxes_.shown.back().text), QString("沒有選取任何檔案!"));
    QCOMPARE(boxes_.shown.back().icon, MsgIcon::Information);
    QVERIFY(!window.Command2()->isEnabled());
    choose(window, "a.txt");
    QCOMPARE(window.cur_file()->text(), QString::fromStdString(inTransfer("a.txt")));
    QVERIFY(window.Command2()->isEnabled());
    // The filter is passed in a description-and-pattern form separated by "|".
    QCOMPARE(QString::fromStdString(files_.lastFilter), QString("所有檔案(*.*)|*.*"));
    QCOMPARE(files_.lastInitialFolder, AppPaths{app_->path()}.transferDir());
    // A later cancel keeps the earlier choice and leaves import enabled.
    files_.SetNextFile(std::nullopt);
    window.Command1()->click();
    QCOMPARE(window.cur_file()->text(), QString::fromStdString(inTransfer("a.txt")));
    QVERIFY(window.Command2()->isEnabled());
  }

  // A file chosen outside transfile is named, with the folder it must be in,
  // and copied there when the user agrees; a file of that name there is
  // replaced only after a second question.
  void aFileFromElsewhereIsOfferedACopyIntoTransfile() {
    // A file outside transfile, in the medium folder.
    const std::filesystem::path outside = medium_->path() / "客戶.txt";
    test::WriteBytes(outside, "new");
    const ChosenFile chosen{PathToUtf8(outside), "客戶.txt"};
    frmloadstu window(services(), values_);

    files_.SetNextFile(chosen);
    // Cancel to the copy offer: nothing is copied and no file is chosen.
    boxes_.SetNextAnswer(MsgAnswer::Cancel);
    window.Command1()->click();
    const auto& offer = boxes_.shown.back();
    QVERIFY(QString::fromStdString(offer.text).startsWith("「客戶.txt」不在 transfile 資料夾中"));
    QVERIFY(offer.text.find(PathToUtf8(AppPaths{app_->path()}.transferDir())) != std::string::npos);
    QCOMPARE(offer.buttons, MsgButtons::OkCancel);
    QVERIFY(!std::filesystem::exists(inTransfer("客戶.txt")));
    QVERIFY(!window.Command2()->isEnabled());
    QVERIFY(window.cur_file()->text().isEmpty());

    files_.SetNextFile(chosen);
    // With no answer queued, the offer counts as accepted, as the copy below shows.
    window.Command1()->click();  // OK: copied
    QCOMPARE(test::ReadBytes(inTransfer("客戶.txt")), std::string("new"));
    QCOMPARE(window.cur_file()->text(), QString::fromStdString(inTransfer("客戶.txt")));
    QVERIFY(window.Command2()->isEnabled());

    test::WriteBytes(outside, "newer");
    files_.SetNextFile(chosen);
    // Two answers are queued in order: Ok to the copy offer, then Cancel to the question about
    // replacing the file already there.
    boxes_.SetNextAnswer(MsgAnswer::Ok);
    boxes_.SetNextAnswer(MsgAnswer::Cancel);  // keep the file already there
    window.Command1()->click();
    QVERIFY(QString::fromStdString(boxes_.shown.back().text).startsWith("transfile 資料夾中已有「客戶.txt」"));
    QCOMPARE(test::ReadBytes(inTransfer("客戶.txt")), std::string("new"));

    files_.SetNextFile(chosen);
    // Both questions answered as before without queued answers, so the newer content replaces the
    // old.
    window.Command1()->click();  // OK twice: replaced
    QCOMPARE(test::ReadBytes(inTransfer("客戶.txt")), std::string("newer"));
  }

  void importThenDisketteEndToEnd() {
    test::WriteBytes(*app_ / "scldata1.ini", test::Big5(kPositionsIni));
    writeInput("notes.txt",
               "0001234115123100012345678901000000001500050040018 備註一\r\n"
               "AB12   115123100012345678901000000002500000040018\r\n"
               "0005678115123100012345678902000000002500000040018\r\n");
    frmloadstu window(services(), values_);
    window.show();
    // The account is typed before the import, since Command2 checks it.
    window.Text1()->setText(kValidAccount);
    choose(window, "notes.txt");
    window.Command2()->click();
    QCOMPARE(QString::fromStdString(boxes_.shown.back().text), QString("讀入檔案完成!"));
    QCOMPARE(QString::fromStdString(boxes_.shown.back().title), QString("文字檔轉檔"));
    // lblsuccess counts accepted lines (2) and Label6 rejected lines (1).
    QCOMPARE(window.lblsuccess()->text(), QString("2"));
    QCOMPARE(window.Label6()->text(), QString("1"));
    QVERIFY(window.Command4()->isEnabled());
    QVERIFY(window.Drive1()->isEnabled());
    QVERIFY(window.Command5()->isEnabled());
    QVERIFY(window.Command3()->isEnabled());

    // The rejected rows in the error window.
    QString shown, reasons;
    // The error window opens modally; the cast skips any other modal window that might open.
    test::OnNextModal([&](QWidget* modal) {
      if (auto* form = qobject_cast<Form1*>(modal)) {
        shown = form->text();
        reasons = form->reasons();
      }
    });
    window.Command5()->click();
    // The note number area keeps its blanks: a text that is no number is not reformatted.
    QVERIFY(shown.startsWith("1.AB12"));
    // Beside it, its input line and the rule it broke.
    QVERIFY2(reasons.endsWith(" 行　票據號碼：不足 7 位"), qPrintable(reasons));
    // The rejected row's fields are listed separated by blanks: date, payer, amount, cents, bank.
    QVERIFY(shown.contains(" 1151231 00012345678901 000000002500 00 0040018\n"));

    // No medium chosen: the drive message, nothing written.
    boxes_.shown.clear();
    // No root chosen in Drive1 yet, so the diskette is refused with the drive message.
    window.Command4()->click();
    QCOMPARE(QString::fromStdString(boxes_.shown.back().text), QString("請選擇磁碟機"));

    // A folder standing for the medium; the printing question answered Cancel.
    window.Drive1()->chooseFolder(medium_->path());
    // The first queued Ok answers the first question of the diskette run; the Cancel answers the
    // printing question, which is the last message shown.
    boxes_.SetNextAnswer(MsgAnswer::Ok);
    boxes_.SetNextAnswer(MsgAnswer::Cancel);
    window.Command4()->click();
    QCOMPARE(QString::fromStdString(boxes_.shown.back().text), QString("是否印製磁片明細報表？"));
    // The success message names the medium it wrote to.
    const std::string success = boxes_.shown[boxes_.shown.size() - 2].text;
    QCOMPARE(QString::fromStdString(success), QString::fromStdString("將暫存檔(BC7)製作至磁片中，成功！\n寫入：" +
                                                                     PathToUtf8(medium_->path().filename()) + "（" +
                                                                     PathToUtf8(medium_->path() / "BC7") + "）"));
    const std::string bc7 = test::ReadBytes(medium_->path() / "BC7");
    // Two accepted lines give two records of 130 bytes, the first starting with its note number.
    QCOMPARE(bc7.size(), size_t(2 * 130));
    QVERIFY(bc7.rfind("0001234", 0) == 0);
    // No working files are left in the application folder, and nothing is printed after the
    // Cancel.
    QVERIFY(!std::filesystem::exists(*app_ / "dskdtl.txt"));
    QVERIFY(!std::filesystem::exists(*app_ / "BC7"));
    QVERIFY(printer_.jobs.empty());
  }

  // The medium chosen in one opening is chosen again in the next, while it is there.
  void theChosenMediumIsKeptForTheRun() {
    // With one medium listed, a new window selects it; the folder chosen afterwards is kept in
    // lastMedium_ and restored by the second window, path and tooltip included.
    media_.media = {{"USB", "/media/usb"}};
    {
      frmloadstu window(services(), values_);
      QCOMPARE(window.Drive1()->currentText(), QString("USB"));
      window.Drive1()->chooseFolder(medium_->path());
    }
    frmloadstu window(services(), values_);
    QCOMPARE(window.Drive1()->currentRoot().value(), medium_->path());
    QCOMPARE(window.Drive1()->toolTip(), QString::fromStdString(PathToUtf8(medium_->path())));
  }

  void failedOrEarlyEndedImportLeavesTheDisketteUnavailable() {
    test::WriteBytes(*app_ / "scldata1.ini", test::Big5(kPositionsIni));
    // One valid line, so the first import enables the diskette.
    writeInput("notes.txt", "0001234115123100012345678901000000001500050040018\r\n");
    frmloadstu window(services(), values_);
    window.show();
    window.Text1()->setText(kValidAccount);
    choose(window, "notes.txt");
    window.Command2()->click();
    QVERIFY(window.Command4()->isEnabled());

    // A wrong account: the store is emptied, the message shown, focus to Text1.
    window.Text1()->setText("12345678904");
    window.Command2()->click();
    QCOMPARE(QString::fromStdString(boxes_.shown.back().text), QString("請輸入託收人帳號或帳號檢核錯誤請重新輸入"));
    QVERIFY(!window.Command4()->isEnabled());
    QVERIFY(!window.Drive1()->isEnabled());
    QVERIFY(window.Command3()->isEnabled());
    // QTRY_COMPARE keeps running the event loop until the focus matches or the wait times out.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.Text1()));

    // A file that is not in transfile.
    window.Text1()->setText(kValidAccount);
    // elsewhere.txt is never written, so the chosen path in transfile does not exist.
    choose(window, "elsewhere.txt");
    window.Command2()->click();
    QVERIFY(QString::fromStdString(boxes_.shown.back().text).startsWith("找不到檔案!"));
    QVERIFY(!window.Command4()->isEnabled());
  }

  // An import that ends early after emptying the store empties the counters and
  // the rejected rows with it; one that never reaches the store keeps them.
  void countersFollowTheStore() {
    test::WriteBytes(*app_ / "scldata1.ini", test::Big5(kPositionsIni));
    // One accepted and one rejected line, so both counters start at 1.
    writeInput("notes.txt",
               "0001234115123100012345678901000000001500050040018\r\n"
               "AB12   115123100012345678901000000002500000040018\r\n");
    frmloadstu window(services(), values_);
    window.show();
    window.Text1()->setText(kValidAccount);
    choose(window, "notes.txt");
    window.Command2()->click();
    QCOMPARE(window.lblsuccess()->text(), QString("1"));
    QCOMPARE(window.Label6()->text(), QString("1"));
    QVERIFY(window.Command5()->isEnabled());

    // A missing file ends the import before the store is touched, so the counters and the error
    // list stay.
    choose(window, "missing.txt");
    window.Command2()->click();
    QVERIFY(QString::fromStdString(boxes_.shown.back().text).startsWith("找不到檔案!"));
    QCOMPARE(window.lblsuccess()->text(), QString("1"));
    QVERIFY(window.Command5()->isEnabled());

    choose(window, "notes.txt");
    // A wrong account empties the store, so both counters drop to 0, the error list is disabled
    // and the rejected rows held in values_ are cleared.
    window.Text1()->setText("12345678904");
    window.Command2()->click();
    QCOMPARE(window.lblsuccess()->text(), QString("0"));
    QCOMPARE(window.Label6()->text(), QString("0"));
    QVERIFY(!window.Command5()->isEnabled());
    QVERIFY(values_.import.RejectedRowsText.empty());
  }

  void missingPositionsOpenTheirWindow() {
    // Item 1 has no value, so the positions are incomplete; the import shows its message and opens
    // the positions window, recognised by its object name.
    test::WriteBytes(*app_ / "scldata1.ini", test::Big5("[LDB]\r\n項目1 = \r\n"));
    writeInput("notes.txt", "x\r\n");
    frmloadstu window(services(), values_);
    window.show();
    window.Text1()->setText(kValidAccount);
    choose(window, "notes.txt");
    QString opened;
    test::OnNextModal([&](QWidget* modal) { opened = modal->objectName(); });
    window.Command2()->click();
    QCOMPARE(QString::fromStdString(boxes_.shown.back().text), QString("未設定擷取位置，請設定後再使用此功能"));
    QCOMPARE(opened, QString("frmscldata1"));
    QVERIFY(window.Command3()->isEnabled());
  }

  void rejectedRowsOutliveTheCloseBoxButNotLeave() {
    // Rejected rows preset in the shared values enable the error list in a new window.
    values_.import.RejectedRowsText = "1.AB12 ...\r\n";
    {
      frmloadstu window(services(), values_);
      QVERIFY(window.Command5()->isEnabled());
      window.show();
      // Closing by the close box keeps the rows for the next opening; leaving with Command3 clears
      // them, as the last window shows.
      window.close();  // the close box
    }
    {
      frmloadstu window(services(), values_);
      QVERIFY(window.Command5()->isEnabled());
      window.show();
      window.Command3()->click();  // 離開
      QVERIFY(!window.isVisible());
    }
    frmloadstu window(services(), values_);
    QVERIFY(!window.Command5()->isEnabled());
  }
};

}  // namespace zivozo

// QTEST_MAIN creates the application object and runs every private slot in order, init before
// each.
QTEST_MAIN(zivozo::TextWindowsTest)
#include "TextWindowsTest.moc"
