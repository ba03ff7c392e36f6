// The Excel column mapping window, driven offscreen with scripted message
// boxes and file dialogs.
#include <xlsxwriter.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "GuiSupport.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "excel/frmscldata.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBoxes.h"
#include "shell/AppFolder.h"
#include "shell/MappingPreviewDialog.h"
#include "store/CollectionStore.h"

namespace zivozo {
namespace {

// A workbook whose first sheet holds a heading, two notes and a row without
// its payer account (columns: note, due date, payer, amount, bank code), and
// whose second sheet is empty.
void MakeWorkbook(const std::filesystem::path& file) {
  // libxlsxwriter assembles the workbook in memory and writes the file only in workbook_close, so
  // the file is complete only once this function returns.
  lxw_workbook* book = workbook_new(file.string().c_str());
  // The sheet order matters: the notes sheet comes first and holds the data, and the second sheet
  // gets nothing written, so sheet index 1 in the preview shows no rows.
  lxw_worksheet* notes = workbook_add_worksheet(book, "票據");
  workbook_add_worksheet(book, "封面");
  // Row 0 is the heading. Rows 1 to 3 are notes, and the second note has an empty payer account.
  const char* rows[4][5] = {{"票據號碼", "到期日", "付款人帳號", "金額", "付款行代號"},
                            {"1234567", "2011/5/3", "12345678901234", "1500", "0040018"},
                            {"2345678", "2011/5/4", "", "2000", "0040018"},
                            {"3456789", "2011/5/5", "12345678901234", "2500", "0040018"}};
  for (lxw_row_t r = 0; r < 4; ++r) {
    for (lxw_col_t c = 0; c < 5; ++c) {
      // Empty strings are skipped rather than written, so the second note's payer cell stays
      // blank. The preview reports that row, source row 3, as an error for a blank payer account.
      if (*rows[r][c]) worksheet_write_string(notes, r, c, rows[r][c], nullptr);
    }
  }
  // The return status of workbook_close is not checked. A failed write shows up later, when the
  // preview cannot read the file.
  workbook_close(book);
}

// The row number, class and reason of each row the preview shows.
QStringList PreviewLines(QTableWidget* table) {
  // The first three columns are joined by single spaces, so an empty reason leaves a trailing
  // blank, as in "2 存入 ". Each of those three cells must hold an item, or item() returns null.
  QStringList lines;
  for (int r = 0; r < table->rowCount(); ++r) {
    lines << table->item(r, 0)->text() + " " + table->item(r, 1)->text() + " " + table->item(r, 2)->text();
  }
  return lines;
}

}  // namespace

// QtTest runs each private slot as one case and runs init before each, so every case starts with a
// fresh application folder and unscripted dialogs.
class ExcelWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Held by pointer so that init can replace it with a new temporary folder for every case.
  std::unique_ptr<test::TempDir> app_;
  // Records every message box the window shows, in order. The cases read the recorded title and
  // text through lastText and lastTitle.
  ScriptedMessageBoxes boxes_;
  // Answers file dialogs with whatever SetNextFile queued. With nothing queued, the dialog acts as
  // cancelled.
  ScriptedFileDialog files_;

  // The last two services are null. In LoginWindowsTest, mainmenu receives a media source and a
  // printer in those places, but the mapping window here is given neither.
  WindowServices services() { return {app_->path(), &boxes_, &files_, nullptr, nullptr}; }
  // The mapping file that the window reads on opening and writes on 確定.
  std::filesystem::path ini() const { return *app_ / "scldata.ini"; }
  // Precondition: at least one box was shown, since back() on an empty list is undefined.
  QString lastText() const { return QString::fromStdString(boxes_.shown.back().text); }
  QString lastTitle() const { return QString::fromStdString(boxes_.shown.back().title); }

 private slots:
  // Both scripted objects are reset so that queued answers and recorded boxes from an earlier case
  // cannot leak into this one.
  void init() {
    app_ = std::make_unique<test::TempDir>();
    boxes_ = ScriptedMessageBoxes();
    files_ = ScriptedFileDialog();
  }

  // With no scldata.ini in the folder, every box opens holding "*".
  void opensWithStarsAndItsLayout() {
    frmscldata window(services());
    QCOMPARE(window.windowTitle(), QString("EXCEL欄位對照表"));
    const char* names[7] = {"TEXT1", "TEXT2", "TEXT3", "Text4", "Text5", "Text6", "Text7"};
    for (int n = 1; n <= 7; ++n) {
      QCOMPARE(window.box(n)->objectName(), QString(names[n - 1]));
      QCOMPARE(window.box(n)->text(), QString("*"));
    }
    // Boxes 1 and 3 accept at most 2 characters. Box 4 keeps QLineEdit's default limit of 32767.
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

  // Values are trimmed on both sides before saving, and a second window reads back exactly what
  // was saved.
  void savesTrimmedClosesAndReopensWithTheValues() {
    frmscldata window(services());
    window.show();
    // Leading and trailing blanks test the trimming, box 5 is empty and box 6 keeps the star. None
    // of these is refused.
    const char* values[7] = {" A", "b ", "1", "00", "", "*", " 備註 "};
    for (int n = 1; n <= 7; ++n) window.box(n)->setText(values[n - 1]);
    window.Cmdsure()->click();
    QCOMPARE(boxes_.shown.size(), size_t(1));
    QCOMPARE(lastText(), QString("設定完成 !"));
    QCOMPARE(lastTitle(), QString("訊息"));
    QVERIFY(!window.isVisible());
    // The file must match byte for byte: an [LDB] section, one "項目n = value" line per box with
    // CRLF endings, and a closing blank line, all in the bytes test::Big5 gives for that text.
    QCOMPARE(QString::fromStdString(test::ReadBytes(ini())),
             QString::fromStdString(test::Big5("[LDB]\r\n項目1 = A\r\n項目2 = b\r\n項目3 = 1\r\n項目4 = 00\r\n"
                                               "項目5 = \r\n項目6 = *\r\n項目7 = 備註\r\n\r\n")));
    frmscldata again(services());
    const char* expected[7] = {"A", "b", "1", "00", "", "*", "備註"};
    for (int n = 1; n <= 7; ++n) QCOMPARE(again.box(n)->text(), QString(expected[n - 1]));
  }

  // The file's 3-character value for box 1 appears whole, even though typing in that box is
  // limited to 2.
  void showsALongerValueFromTheFileWhole() {
    test::WriteBytes(ini(), test::Big5("[LDB]\r\n項目1 = ABC\r\n"));
    frmscldata window(services());
    QCOMPARE(window.box(1)->text(), QString("ABC"));
  }

  // An exact "0" in a box is refused. The file keeps its previous bytes, and the box keeps the 0
  // for the user to correct.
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
    // The window is pointed at a folder that was never created, so writing scldata.ini fails.
    missing.appDir /= "missing";
    frmscldata window(missing);
    window.show();
    window.Cmdsure()->click();
    QVERIFY(lastText().startsWith("設定更改失敗 !"));
    // The failure text carries more detail after its fixed opening.
    QVERIFY(lastText().size() > QString("設定更改失敗 !").size());
    QCOMPARE(lastTitle(), QString("錯誤警告"));
    QVERIFY(window.isVisible());
  }

  // 離開 discards typed values silently: no box is shown and no file is created.
  void leavingWritesNothing() {
    frmscldata window(services());
    window.show();
    window.box(1)->setText("A");
    window.Cmdcancel()->click();
    QVERIFY(!window.isVisible());
    QVERIFY(boxes_.shown.empty());
    QVERIFY(!std::filesystem::exists(ini()));
  }

  // The saved mapping takes the due date from the amount column; the window
  // shows it corrected but not saved. The preview cuts the rows by what is
  // typed, and neither the mapping file nor the store changes.
  void previewShowsTheTypedColumnsAndChangesNothing() {
    // Lays out the application folder before the store under ldb is opened below.
    LayOutApplicationFolder(app_->path());
    // In the saved mapping, box 2 and box 4 both name column D.
    test::WriteBytes(ini(), test::Big5("[LDB]\r\n項目1 = A\r\n項目2 = D\r\n項目3 = C\r\n項目4 = D\r\n項目5 = \r\n"
                                       "項目6 = E\r\n項目7 = \r\n\r\n"));
    const std::filesystem::path database = *app_ / "ldb/school.mdb";
    // One stored item gives the store known content, so the byte comparison and the count of 1
    // below show that the preview inserted nothing.
    CollectionStore::Open(database).InsertCollectionItem(
        {"9999999", "1000101", "12345678901234", "000000000100", "00", "0040018", "00012345678903", ""});
    MakeWorkbook(*app_ / "notes.xlsx");
    // Snapshots of both files, compared after the preview to prove that nothing was written.
    const std::string iniBefore = test::ReadBytes(ini()), storeBefore = test::ReadBytes(database);

    frmscldata window(services());
    window.show();
    window.cmdPreview()->click();  // the file dialog cancelled: nothing happens
    QVERIFY(boxes_.shown.empty());
    window.box(2)->setText("B");

    QStringList lines, empty;
    QString notice, firstDate;
    // The callback runs from a zero-delay timer once the preview's modal loop is spinning. It then
    // closes the preview, so the click below can return.
    test::OnNextModal([&](QWidget* modal) {
      auto* preview = qobject_cast<MappingPreviewDialog*>(modal);
      QVERIFY(preview);
      lines = PreviewLines(preview->table());
      notice = preview->notice()->text();
      // Row index 1 is the first note. Its date "2011/5/3" appears as 1000503: 2011 less 1911
      // gives 100, followed by the two-digit month 05 and day 03.
      firstDate = preview->table()->item(1, 4)->text();
      // Choosing sheet index 1 refills the same table from the empty second sheet.
      preview->sheets()->setCurrentIndex(1);
      empty = PreviewLines(preview->table());
    });
    files_.SetNextFile(ChosenFile{PathToUtf8(*app_ / "notes.xlsx"), "notes.xlsx"});
    window.cmdPreview()->click();

    // The heading row is skipped, and only the note with the blank payer account is an error. The
    // due date is read from column B, as typed, not from D, as saved.
    QCOMPARE(lines, QStringList({"1 略過 標題列", "2 存入 ", "3 錯誤 付款帳號：空白", "4 存入 "}));
    QCOMPARE(firstDate, QString("1000503"));
    // The notice counts all 4 rows of the sheet, heading included.
    QVERIFY2(notice.contains("檔案共 4 列"), qPrintable(notice));
    QVERIFY(empty.isEmpty());
    QVERIFY(boxes_.shown.empty());
    QVERIFY(window.isVisible());
    QCOMPARE(window.box(2)->text(), QString("B"));
    QCOMPARE(test::ReadBytes(ini()), iniBefore);
    QCOMPARE(test::ReadBytes(database), storeBefore);
    QCOMPARE(CollectionStore::Open(database).CountCollectionItems(), size_t(1));
  }

  // A file that is not a workbook yields one box whose text starts with a number, and no mapping
  // file is written.
  void previewOfAFileThatIsNoWorkbookIsANumberedMessage() {
    test::WriteBytes(*app_ / "notes.txt", "not a workbook");
    frmscldata window(services());
    window.show();
    files_.SetNextFile(ChosenFile{PathToUtf8(*app_ / "notes.txt"), "notes.txt"});
    window.cmdPreview()->click();
    QCOMPARE(boxes_.shown.size(), size_t(1));
    QVERIFY2(lastText().startsWith("1004"), qPrintable(lastText()));
    QCOMPARE(lastTitle(), QString("訊息"));
    QVERIFY(!std::filesystem::exists(ini()));
  }

  // Each row gives a starting widget, an arrow key and the widget expected to hold the focus
  // afterwards. Some moves wrap around, and Left on Cmdsure keeps the focus where it is.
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
    // Focus changes take effect only in an active window, so the key is sent only after
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* start = window.findChild<QWidget*>(from);
    start->setFocus();
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
  }

  // Text7 comes after the two buttons in the tab order, and cmdPreview comes last.
  void tabOrder() {
    frmscldata window(services());
    QStringList expected = {"TEXT1", "TEXT2",   "TEXT3",     "Text4", "Text5",
                            "Text6", "Cmdsure", "Cmdcancel", "Text7", "cmdPreview"};
    QWidget* w = window.box(1);
    for (int i = 1; i < expected.size(); ++i) {
      // Widgets that do not take focus by Tab, such as labels, are stepped over until the next one
      // that does.
      w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
      QCOMPARE(w->objectName(), expected[i]);
    }
  }
};

}  // namespace zivozo

// QTEST_MAIN creates the QApplication and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(zivozo::ExcelWindowsTest)
#include "ExcelWindowsTest.moc"
