// The Excel conversion window, driven offscreen on a workbook made for the
// test, with scripted message boxes, file dialogs and media.
#include <xlsxwriter.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <future>
#include <new>
#include <thread>

#include "GuiSupport.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "excel/Workbook.h"
#include "excel/frmExcelToAccess.h"
#include "platform/BusyIndicator.h"
#include "platform/DriveList.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBoxes.h"
#include "shell/AppFolder.h"
#include "shell/Form1.h"

namespace zivozo {
namespace {

// An 11-digit collector account the window accepts; 12345678904, differing only in the last digit,
// is used below as one it refuses.
constexpr const char* kValidAccount = "12345678903";
// The [LDB] settings, written Big5-encoded by init(): items 1 to 7 name the sheet columns they are
// read from, with 項目5 given no column; the "failed" data row replaces the value of 項目1 with "*".
constexpr const char* kColumnsIni =
    "[LDB]\r\n項目1 = A\r\n項目2 = B\r\n項目3 = C\r\n項目4 = D\r\n項目5 = \r\n項目6 = E\r\n項目7 = F\r\n\r\n";

// A workbook of three sheets; the second holds a heading, two notes and one
// short note number.
void MakeWorkbook(const std::filesystem::path& file) {
  // Row 0 of the second sheet holds the headings and rows 1 to 3 the notes; the first and third
  // sheets stay empty and only fix the order the sheet list must show.
  lxw_workbook* book = workbook_new(file.string().c_str());
  workbook_add_worksheet(book, "封面");
  lxw_worksheet* notes = workbook_add_worksheet(book, "票據");
  workbook_add_worksheet(book, "備用");
  const char* heads[] = {"票據號碼", "到期日", "付款人帳號", "金額", "付款行代號", "備註"};
  for (int c = 0; c < 6; ++c) worksheet_write_string(notes, 0, static_cast<lxw_col_t>(c), heads[c], nullptr);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy/m/d");
  struct Row {
    const char* note;
    int day;
    const char* payer;
    double amount;
    double bank;
    // Only "AB12" is short; "12-34567" gives seven digits once the dash is dropped, as the
    // expected record "1234567" in the diskette test shows.
    const char* remark;
  } rows[] = {{"12-34567", 3, "123-45678-901234", 1500.75, 40018, "第一筆"},
              {"AB12", 4, "12345678901234", 2000, 40018, ""},
              {"7654321", 5, "12345678901234", 2500, 40018, "第二筆"}};
  for (int r = 0; r < 3; ++r) {
    lxw_row_t row = static_cast<lxw_row_t>(r + 1);
    worksheet_write_string(notes, row, 0, rows[r].note, nullptr);
    // Written with a date format, so the cells hold dates rather than text; day 3 of 2011/5 comes
    // out as 1000503 in the exported records.
    lxw_datetime when = {2011, 5, rows[r].day, 0, 0, 0};
    worksheet_write_datetime(notes, row, 1, &when, date);
    worksheet_write_string(notes, row, 2, rows[r].payer, nullptr);
    worksheet_write_number(notes, row, 3, rows[r].amount, nullptr);
    worksheet_write_number(notes, row, 4, rows[r].bank, nullptr);
    // An empty remark leaves the cell unwritten, so the second row has no cell in column F at all.
    if (*rows[r].remark) worksheet_write_string(notes, row, 5, rows[r].remark, nullptr);
  }
  // The file is written only here; before this call nothing is on disk.
  workbook_close(book);
}

}  // namespace

// Each test function gets fresh folders and reset scripted services from init(); every window is
// built from services() and values_, which outlive a single window within one test.
class ExcelConversionWindowTest : public QObject {
  Q_OBJECT

 private:
  // The application folder, rebuilt per test with the column settings and notes.xlsx; medium_ is
  // the folder chosen as the diskette target.
  std::unique_ptr<test::TempDir> app_;
  std::unique_ptr<test::TempDir> medium_;
  ScriptedMessageBoxes boxes_;
  ScriptedFileDialog files_;
  test::FakeMediaSource media_;
  test::FakePrinter printer_;
  // Shared by every window of a test, so what one window leaves in it, such as the rejected rows,
  // is seen by the next.
  ExcelConversionValues values_;

  WindowServices services() { return {app_->path(), &boxes_, &files_, &media_, &printer_}; }

  // Queues the path the next file dialog returns, then clicks the choose button, so opening runs
  // just as after a user's choice.
  void choose(frmExcelToAccess& window, const std::filesystem::path& file) {
    files_.SetNextFile(ChosenFile{PathToUtf8(file), PathToUtf8(file.filename())});
    window.cmdChoose()->click();
  }

  // Imports the notes sheet of the fixture workbook with a valid account.
  void importNotes(frmExcelToAccess& window) {
    choose(window, *app_ / "notes.xlsx");
    // Index 1 is the second sheet, 票據, the one holding the notes.
    window.cmbWorksheets()->setCurrentIndex(1);
    window.Text1()->setText(kValidAccount);
    window.Command1()->click();
  }

 private slots:
  // Runs before each test function, so no test sees another's messages, answers, printed jobs,
  // rejected rows or settings.
  void init() {
    app_ = std::make_unique<test::TempDir>();
    medium_ = std::make_unique<test::TempDir>();
    LayOutApplicationFolder(app_->path());
    test::WriteBytes(*app_ / "scldata.ini", test::Big5(kColumnsIni));
    MakeWorkbook(*app_ / "notes.xlsx");
    boxes_ = ScriptedMessageBoxes();
    files_ = ScriptedFileDialog();
    printer_.jobs.clear();
    values_ = ExcelConversionValues();
  }

  void opensWithReadingAndDisketteUnavailable() {
    frmExcelToAccess window(services(), values_);
    QCOMPARE(window.windowTitle(), QString("EXCEL轉檔"));
    QVERIFY(!window.Command1()->isEnabled());
    QVERIFY(!window.cmdMakeFloopy()->isEnabled());
    QVERIFY(!window.Drive1()->isEnabled());
    QVERIFY(!window.Command2()->isEnabled());
    QVERIFY(window.cmdChoose()->isEnabled());
    QVERIFY(window.cmdCancel()->isEnabled());
    QVERIFY(window.LblRMsg()->isHidden());
    // The limit matches the 11 digits of a collector account.
    QCOMPARE(window.Text1()->maxLength(), 11);
  }

  void choosingListsTheSheetsInWorkbookOrder() {
    frmExcelToAccess window(services(), values_);
    choose(window, *app_ / "notes.xlsx");
    QCOMPARE(QString::fromStdString(files_.lastFilter), QString("Excel|*"));
    QCOMPARE(window.cmbWorksheets()->count(), 3);
    QCOMPARE(window.cmbWorksheets()->itemText(0), QString("封面"));
    QCOMPARE(window.cmbWorksheets()->itemText(2), QString("備用"));
    QCOMPARE(window.cmbWorksheets()->currentIndex(), 0);
    QVERIFY(window.Command1()->isEnabled());

    // A second choice empties the list first; cancelling it leaves nothing chosen.
    files_.SetNextFile(std::nullopt);
    // With no file queued the dialog acts as cancelled; the list must still be emptied and no
    // message shown.
    window.cmdChoose()->click();
    QCOMPARE(window.cmbWorksheets()->count(), 0);
    QVERIFY(window.txtField()->text().isEmpty());
    QVERIFY(boxes_.shown.empty());
  }

  void aFileThatIsNoWorkbookIsReported() {
    // Plain text under a workbook name: the message must name the file, and with no sheets listed
    // the import stays unavailable.
    test::WriteBytes(*app_ / "not-a-workbook.xlsx", "plain text");
    frmExcelToAccess window(services(), values_);
    choose(window, *app_ / "not-a-workbook.xlsx");
    QCOMPARE(boxes_.shown.size(), size_t(1));
    QVERIFY(QString::fromStdString(boxes_.shown[0].text).contains("not-a-workbook.xlsx"));
    QCOMPARE(window.cmbWorksheets()->count(), 0);
    QVERIFY(!window.Command1()->isEnabled());
  }

  // Opening runs off the window's thread: a box with a running bar stands over
  // the window, modal, until the sheets are listed.
  void openingShowsABusyBoxUntilTheSheetsAreListed() {
    frmExcelToAccess window(services(), values_);
    window.show();
    // The opener blocks on released until the timer below has looked at the busy box; the promise
    // is set whether or not a box was found, so the opener never waits forever.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id openedOn;
    window.setWorkbookOpener([&](const std::filesystem::path& path) {
      openedOn = std::this_thread::get_id();
      released.wait();
      return OpenWorkbook(path);
    });
    QString busyText;
    bool modalOverWindow = false, running = false;
    // Zero delay makes this run inside the window's own waiting loop, because the click in
    // choose() does not return until the sheets are listed.
    QTimer::singleShot(0, [&] {
      // Inside the window's wait: whatever is seen, the opening is let go.
      auto* busy = qobject_cast<BusyDialog*>(QApplication::activeModalWidget());
      if (busy != nullptr) {
        busyText = busy->findChild<QLabel*>("BusyText")->text();
        modalOverWindow = busy->isVisible() && busy->parentWidget() == &window;
        // A maximum of 0 puts a Qt progress bar in its busy state, with no fixed end.
        running = busy->findChild<QProgressBar*>("BusyBar")->maximum() == 0;
      }
      release.set_value();
    });
    choose(window, *app_ / "notes.xlsx");
    QCOMPARE(busyText, QString("開啟活頁簿中，請稍候…"));
    QVERIFY(modalOverWindow);
    QVERIFY(running);
    // The opener ran on another thread than the one running the test and the window.
    QVERIFY(openedOn != std::this_thread::get_id());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(window.cmbWorksheets()->count(), 3);
    QVERIFY(window.Command1()->isEnabled());
  }

  // Any failure of the opening, lack of memory too, is a numbered message.
  void aFailureWhileOpeningIsANumberedMessage() {
    frmExcelToAccess window(services(), values_);
    // Lack of memory thrown from the opener must become the numbered message rather than leaving
    // the window.
    window.setWorkbookOpener([](const std::filesystem::path&) -> std::unique_ptr<Workbook> { throw std::bad_alloc(); });
    choose(window, *app_ / "notes.xlsx");
    QCOMPARE(boxes_.shown.size(), size_t(1));
    // The expected text is the number directly followed by the description, with no separator.
    QCOMPARE(QString::fromStdString(boxes_.shown[0].text), QString("7記憶體不足"));
    QCOMPARE(window.cmbWorksheets()->count(), 0);
    QVERIFY(!window.Command1()->isEnabled());
  }

  void importThenDisketteEndToEnd() {
    frmExcelToAccess window(services(), values_);
    window.show();
    importNotes(window);
    QCOMPARE(QString::fromStdString(boxes_.shown.back().text), QString("Excel 轉入 Access 資料庫完畢！"));
    QCOMPARE(QString::fromStdString(boxes_.shown.back().title), QString());
    // Label1 counts imported rows and Label6 rejected rows: the two notes with a long enough
    // number pass, and "AB12" is refused.
    QCOMPARE(window.Label1()->text(), QString("2"));
    QCOMPARE(window.Label6()->text(), QString("1"));
    QVERIFY(window.ProgressBar1()->isHidden());
    QVERIFY(window.LblRMsg()->isHidden());
    QVERIFY(window.cmdMakeFloopy()->isEnabled());
    QVERIFY(window.Command2()->isEnabled());

    QString shown, reasons;
    // Catches the Form1 dialog that Command2 opens modally, reading its list and reasons before it
    // closes.
    test::OnNextModal([&](QWidget* modal) {
      if (auto* form = qobject_cast<Form1*>(modal)) {
        shown = form->text();
        reasons = form->reasons();
      }
    });
    window.Command2()->click();
    // The rejected row traced: note AB12, day 4 as 1000504, the payer as written, 2000 padded to
    // 12 digits, then "00", and bank 40018 padded to 7 digits.
    QVERIFY(shown.startsWith("1.AB12 1000504 12345678901234 000000002000 00 0040018"));
    QVERIFY2(reasons.endsWith(" 列　票據號碼：不足 7 位"), qPrintable(reasons));

    window.Drive1()->chooseFolder(medium_->path());
    // Answers are used in the order queued: Ok for the success message, then Cancel at the
    // printing question.
    boxes_.SetNextAnswer(MsgAnswer::Ok);      // success message
    boxes_.SetNextAnswer(MsgAnswer::Cancel);  // no printing
    window.cmdMakeFloopy()->click();
    const std::string bc7 = test::ReadBytes(medium_->path() / "BC7");
    // Two accepted rows, at 130 bytes per record.
    QCOMPARE(bc7.size(), size_t(2 * 130));
    // First record traced: "12-34567" loses its dash, 2011/5/3 becomes 1000503, the payer
    // "123-45678-901234" loses its dashes, seven spaces follow, 1500.75 is cut to 1500 and padded
    // to 12 digits, then "00" and the padded bank code.
    QVERIFY(bc7.rfind("1234567"
                      "1000503"
                      "12345678901234"
                      "       "
                      "000000001500"
                      "00"
                      "0040018",
                      0) == 0);
  }

  // After a good import, a refused account disables the diskette again and puts focus back in the
  // account box; QTRY_COMPARE waits because the focus may move only after later events.
  void wrongAccountStopsAndTheDisketteStaysUnavailable() {
    frmExcelToAccess window(services(), values_);
    window.show();
    importNotes(window);
    QVERIFY(window.cmdMakeFloopy()->isEnabled());
    window.Text1()->setText("12345678904");
    window.Command1()->click();
    QCOMPARE(QString::fromStdString(boxes_.shown.back().text), QString("請輸入託收人帳號11位或帳號檢核錯誤請重新輸入"));
    QVERIFY(!window.cmdMakeFloopy()->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.Text1()));
  }

  // Each ending of an import: the counters and the rejected rows follow the
  // emptied store, and the reading notice is gone.
  void statusFollowsTheStoreOnEveryEnding_data() {
    // columns is the settings text for the second import, account the account typed, message the
    // expected last box (empty skips that check), imported and rejected the expected counters.
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("imported");
    QTest::addColumn<QString>("rejected");
    QTest::newRow("completed") << QString(kColumnsIni) << kValidAccount << "Excel 轉入 Access 資料庫完畢！"
                               << "2"
                               << "1";
    QTest::newRow("account refused") << QString(kColumnsIni) << "12345678904"
                                     << "請輸入託收人帳號11位或帳號檢核錯誤請重新輸入"
                                     << "0"
                                     << "0";
    // A column that names none fails at the first cell, after reading has begun.
    QTest::newRow("failed") << QString(kColumnsIni).replace("項目1 = A", "項目1 = *") << kValidAccount << ""
                            << "0"
                            << "0";
  }

  // A first good import fills the store; the settings are then rewritten and a second import run,
  // whose outcome alone the counters must show.
  void statusFollowsTheStoreOnEveryEnding() {
    QFETCH(QString, columns);
    QFETCH(QString, account);
    QFETCH(QString, message);
    QFETCH(QString, imported);
    QFETCH(QString, rejected);
    frmExcelToAccess window(services(), values_);
    window.show();
    importNotes(window);
    QCOMPARE(window.Label1()->text(), QString("2"));
    QVERIFY(window.Command2()->isEnabled());

    test::WriteBytes(*app_ / "scldata.ini", test::Big5(columns.toStdString()));
    window.Text1()->setText(account);
    window.Command1()->click();
    if (!message.isEmpty()) QCOMPARE(QString::fromStdString(boxes_.shown.back().text), message);
    QCOMPARE(window.Label1()->text(), imported);
    QCOMPARE(window.Label6()->text(), rejected);
    // The rejected-rows button is usable exactly when the rejected counter is not zero.
    QCOMPARE(window.Command2()->isEnabled(), rejected != "0");
    QVERIFY(window.LblRMsg()->isHidden());
  }

  // values_ is preset with a rejected row: closing by the close box keeps it for the next window,
  // while cancelling clears it, so the third window finds none.
  void rejectedRowsOutliveTheCloseBoxButNotLeave() {
    values_.import.RejectedRowsText = "1.AB12 ...\r\n";
    {
      frmExcelToAccess window(services(), values_);
      QVERIFY(window.Command2()->isEnabled());
      window.show();
      window.close();
    }
    {
      frmExcelToAccess window(services(), values_);
      window.show();
      window.cmdCancel()->click();
    }
    frmExcelToAccess window(services(), values_);
    QVERIFY(!window.Command2()->isEnabled());
  }
};

}  // namespace zivozo

// QTEST_MAIN supplies main(), builds the application object and runs every private slot, with
// init() before each.
QTEST_MAIN(zivozo::ExcelConversionWindowTest)
#include "ExcelConversionWindowTest.moc"
