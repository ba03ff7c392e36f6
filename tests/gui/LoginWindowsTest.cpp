// The login window, the password change and the main menu's way to it.
#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "GuiSupport.h"
#include "TestSupport.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBoxes.h"
#include "shell/ChgPasWd.h"
#include "shell/PassLogIn.h"
#include "shell/mainmenu.h"

namespace zivozo {
namespace {

// The credentials file as the password change must write BOSS / PW12, byte for byte.
constexpr const char* kBossPw12File =
    "[ENV]\r\n\xA8\xCF\xA5\xCE\xAA\xCC\xA6\x57\xBA\xD9=BOSS\r\n\xA8\xCF\xA5\xCE\xAA\xCC\xB1\x4B\xBD\x58=PW12\r\n\r\n";

// Only the stored name and password are set. Every other EnvConst member keeps its default.
EnvConst Stored(const char* name, const char* password) {
  EnvConst settings;
  settings.StoredUserName = name;
  settings.StoredPassword = password;
  return settings;
}

// Shows the window and waits until it is active: focus moves, and so the
// trimming of a field that loses the focus, happen only in an active window.
bool Open(QWidget& window) {
  window.show();
  window.activateWindow();
  // Returns false if the window does not become active within QtTest's default timeout, so callers
  // wrap it in QVERIFY.
  return QTest::qWaitForWindowActive(&window);
}

// Gives an empty name when nothing has the focus, so a comparison fails with a readable value
// instead of dereferencing null.
QString FocusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// Presses a key in whatever has the focus, as the user would.
void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

// Delivers text the way an input method commits composed characters, bypassing key events, and
// sends it synchronously to the field.
void Commit(QLineEdit* field, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(field, &event);
}

// Key sequences are wrapped in QTestEventList so they can sit in a data column and be replayed on
// the field with simulate().
QTestEventList Clicks(const QString& text) {
  QTestEventList events;
  events.addKeyClicks(text);
  return events;
}

// A single key click, optionally with modifiers such as Ctrl or Shift, packed in an event list.
QTestEventList Click(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTestEventList events;
  events.addKeyClick(key, modifiers);
  return events;
}

}  // namespace

class LoginWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  // The login flag chooses between PassLogIn and ChgPasWd. The field starts with "before", then
  // the keys are replayed, and the field must end with "after" and exactly the one expected
  // message, or none.
  void typedKeys_data() {
    QTest::addColumn<bool>("login");  // else the password change
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");  // "title: text", or empty for none

    // Both windows name their fields alike, so one set of names serves both.
    const QString name = "TxtInUserId", password = "TxtPassWd";
    const QString nameFull = "使用者登入系統: 使用者名稱至多8位數!";
    const QString passwordFull = "使用者登入系統: 使用者密碼只能有8位數!";
    // Letters in the name field are upper-cased as they are typed, while the password keeps the
    // case typed.
    QTest::newRow("name upper-cased while typing") << true << name << "" << Clicks("abc1") << "ABC1"
                                                   << "";
    QTest::newRow("password keeps lower case") << true << password << "" << Clicks("abc1") << "abc1"
                                               << "";
    // Blanks and signs are dropped, so " a b-c.1*" leaves "ABC1".
    QTest::newRow("name drops blanks and signs") << true << name << "" << Clicks(" a b-c.1*") << "ABC1"
                                                 << "";
    QTest::newRow("password drops blanks and signs") << true << password << "" << Clicks("x y!") << "xy"
                                                     << "";
    // A ninth character in a full field is refused and produces that window's message.
    QTest::newRow("ninth name character") << true << name << "ABCDEFGH" << Clicks("x") << "ABCDEFGH" << nameFull;
    QTest::newRow("ninth password character")
        << true << password << "ABCDEFGH" << Clicks("1") << "ABCDEFGH" << passwordFull;
    // Starting from 7 characters, "a" becomes the eighth ("ABCDEFGA"), then "b" is refused with
    // one message.
    QTest::newRow("full after the eighth") << true << name << "ABCDEFG" << Clicks("ab") << "ABCDEFGA" << nameFull;
    QTest::newRow("blank in a full field")
        << true << password << "ABCDEFGH" << Clicks(" ") << "ABCDEFGH" << passwordFull;
    // Backspace, Return and Escape are not counted as characters, so a full field accepts them
    // without a message.
    QTest::newRow("backspace in a full field") << true << name << "ABCDEFGH" << Click(Qt::Key_Backspace) << "ABCDEFG"
                                               << "";
    QTest::newRow("enter in a full name") << true << name << "ABCDEFGH" << Click(Qt::Key_Return) << "ABCDEFGH"
                                          << "";
    QTest::newRow("escape") << true << name << "AB" << Click(Qt::Key_Escape) << "AB"
                            << "";
    // Pasting is blocked through both shortcuts. In a full field, Ctrl+V still produces the
    // full-field message.
    QTest::newRow("ctrl+v pastes nothing") << true << name << "AB" << Click(Qt::Key_V, Qt::ControlModifier) << "AB"
                                           << "";
    QTest::newRow("shift+insert pastes nothing")
        << true << password << "AB" << Click(Qt::Key_Insert, Qt::ShiftModifier) << "AB"
        << "";
    QTest::newRow("ctrl+v in a full field")
        << true << name << "ABCDEFGH" << Click(Qt::Key_V, Qt::ControlModifier) << "ABCDEFGH" << nameFull;
    // The password change window applies the same rules, but its messages carry its own title.
    QTest::newRow("change: name upper-cased") << false << name << "" << Clicks("ab9") << "AB9"
                                              << "";
    QTest::newRow("change: ninth name character") << false << name << "ABCDEFGH" << Clicks("9") << "ABCDEFGH"
                                                  << "更改密碼: 使用者名稱至多8位數!";
    QTest::newRow("change: ninth password character") << false << password << "ABCDEFGH" << Clicks("z") << "ABCDEFGH"
                                                      << "更改密碼: 使用者密碼只能有8位數!";
  }

  void typedKeys() {
    QFETCH(bool, login);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, after);
    QFETCH(QString, message);

    test::TempDir app;
    ScriptedMessageBoxes boxes;
    // The pointer is to the QDialog base so that either window can be handled by one code path.
    std::unique_ptr<QDialog> window;
    if (login) {
      window = std::make_unique<PassLogIn>(Stored("ADMIN", "1234"), boxes);
    } else {
      window = std::make_unique<ChgPasWd>(app.path(), boxes);
    }
    QVERIFY(Open(*window));
    // With "zz" on the clipboard, any paste that got through would change the text and fail the
    // comparison.
    QGuiApplication::clipboard()->setText("zz");
    auto* edit = window->findChild<QLineEdit*>(field);
    // setText bypasses the key filtering, so a field can be preset to a full 8 characters.
    edit->setText(before);
    keys.simulate(edit);
    QCOMPARE(edit->text(), after);
    QStringList shown;
    // Each box is turned into "title: text" to match the format of the message column.
    for (const auto& box : boxes.shown) shown << QString::fromStdString(box.title + ": " + box.text);
    QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
  }

  // Both fields disable input methods. Composed text is still refused: in an empty field it is
  // dropped silently, and in a full field it is refused with the usual message.
  void inputMethodTextIsDiscarded() {
    ScriptedMessageBoxes boxes;
    PassLogIn window(Stored("ADMIN", "1234"), boxes);
    QVERIFY(Open(window));
    QLineEdit* name = window.TxtInUserId();
    QVERIFY(!name->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!window.TxtPassWd()->testAttribute(Qt::WA_InputMethodEnabled));
    Commit(name, "中文");
    QCOMPARE(name->text(), QString());
    QVERIFY(boxes.shown.empty());
    // In a full field composed text is refused like any other character.
    name->setText("ABCDEFGH");
    Commit(name, "中");
    QCOMPARE(name->text(), QString("ABCDEFGH"));
    QCOMPARE(boxes.shown.size(), 1u);
    QCOMPARE(boxes.shown[0].text, std::string("使用者名稱至多8位數!"));
  }

  // Down and Up cycle through the four controls and wrap at both ends. Return in the name field
  // moves to the password.
  void loginArrowsAndEnterCycleTheFocus() {
    ScriptedMessageBoxes boxes;
    PassLogIn window(Stored("ADMIN", "1234"), boxes);
    QVERIFY(Open(window));
    QCOMPARE(FocusName(), QString("TxtInUserId"));
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Down, "TxtPassWd"},   {Qt::Key_Down, "CmdOK"},     {Qt::Key_Down, "CmdQuit"},
        {Qt::Key_Down, "TxtInUserId"}, {Qt::Key_Up, "CmdQuit"},     {Qt::Key_Up, "CmdOK"},
        {Qt::Key_Up, "TxtPassWd"},     {Qt::Key_Up, "TxtInUserId"}, {Qt::Key_Return, "TxtPassWd"},
    };
    for (const auto& [key, expected] : steps) {
      Press(key);
      QCOMPARE(FocusName(), QString(expected));
    }
    QVERIFY(boxes.shown.empty());
  }

  // In the change window, Up from the name wraps to CmdQuit, and Tab from CmdQuit returns to the
  // name.
  void changeFieldsMoveTheFocus() {
    test::TempDir app;
    ScriptedMessageBoxes boxes;
    ChgPasWd window(app.path(), boxes);
    QVERIFY(Open(window));
    QCOMPARE(FocusName(), QString("TxtInUserId"));
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Up, "CmdQuit"},     {Qt::Key_Tab, "TxtInUserId"},  {Qt::Key_Down, "TxtPassWd"},
        {Qt::Key_Up, "TxtInUserId"}, {Qt::Key_Return, "TxtPassWd"}, {Qt::Key_Down, "CmdOK"},
    };
    for (const auto& [key, expected] : steps) {
      Press(key);
      QCOMPARE(FocusName(), QString(expected));
    }
    // Escape does not close the window: only its buttons do.
    Press(Qt::Key_Escape);
    QVERIFY(window.isVisible());
  }

  // The password keeps the lower case typed until the focus leaves it, and is upper-cased at that
  // point.
  void passwordIsUpperCasedWhenTheFocusLeaves() {
    ScriptedMessageBoxes boxes;
    PassLogIn window(Stored("ADMIN", "1234"), boxes);
    QVERIFY(Open(window));
    window.TxtPassWd()->setFocus();
    QTest::keyClicks(window.TxtPassWd(), "abc1");
    QCOMPARE(window.TxtPassWd()->text(), QString("abc1"));
    Press(Qt::Key_Up);
    QCOMPARE(window.TxtPassWd()->text(), QString("ABC1"));
    QCOMPARE(window.TxtPassWd()->echoMode(), QLineEdit::Password);
  }

  // Matching ignores case, since stored "boss"/"pw12" accept the same typed text. An empty stored
  // password matches an empty typed one.
  void loginByEnterBelowTheLimit_data() {
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedPassword");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("stored in lower case") << "boss"
                                          << "pw12"
                                          << "boss"
                                          << "pw12";
    QTest::newRow("empty stored password") << "BOSS"
                                           << ""
                                           << "boss"
                                           << "";
  }

  // Return in a password shorter than eight characters logs in directly. It hides the window and
  // emits loggedIn once, with no message.
  void loginByEnterBelowTheLimit() {
    QFETCH(QString, storedName);
    QFETCH(QString, storedPassword);
    QFETCH(QString, name);
    QFETCH(QString, password);
    ScriptedMessageBoxes boxes;
    PassLogIn window(Stored(storedName.toUtf8().constData(), storedPassword.toUtf8().constData()), boxes);
    // Counts loggedIn emissions, so the case can check the signal fired exactly once or not at
    // all.
    QSignalSpy loggedIn(&window, &PassLogIn::loggedIn);
    QVERIFY(Open(window));
    QTest::keyClicks(window.TxtInUserId(), name);
    Press(Qt::Key_Return);
    QTest::keyClicks(window.TxtPassWd(), password);
    Press(Qt::Key_Return);
    QVERIFY(boxes.shown.empty());
    QCOMPARE(loggedIn.count(), 1);
    QVERIFY(!window.isVisible());
  }

  // With a full 8-character password, Return only moves the focus to CmdOK, and leaving the field
  // upper-cases it. A second Return, on the button, logs in.
  void enterInAFullPasswordMovesToConfirm() {
    ScriptedMessageBoxes boxes;
    PassLogIn window(Stored("ADMIN", "ABCD1234"), boxes);
    QSignalSpy loggedIn(&window, &PassLogIn::loggedIn);
    QVERIFY(Open(window));
    QTest::keyClicks(window.TxtInUserId(), "admin");
    Press(Qt::Key_Return);
    QTest::keyClicks(window.TxtPassWd(), "abcd1234");
    Press(Qt::Key_Return);
    QCOMPARE(FocusName(), QString("CmdOK"));
    QCOMPARE(window.TxtPassWd()->text(), QString("ABCD1234"));
    QCOMPARE(loggedIn.count(), 0);
    Press(Qt::Key_Return);  // on 確 認
    QCOMPARE(loggedIn.count(), 1);
    QVERIFY(boxes.shown.empty());
  }

  void clickingConfirmUpperCasesThePasswordFirst() {
    ScriptedMessageBoxes boxes;
    PassLogIn window(Stored("BOSS", "PW12"), boxes);
    QSignalSpy loggedIn(&window, &PassLogIn::loggedIn);
    QVERIFY(Open(window));
    QTest::keyClicks(window.TxtInUserId(), "boss");
    window.TxtPassWd()->setFocus();
    QTest::keyClicks(window.TxtPassWd(), "pw12");
    // A mouse click moves the focus to CmdOK first, so the typed "pw12" is upper-cased before the
    // comparison with PW12.
    QTest::mouseClick(window.CmdOK(), Qt::LeftButton);
    QCOMPARE(loggedIn.count(), 1);
  }

  // A wrong password empties both fields. A missing name is refused with its own message and also
  // empties the password that was set. The focus returns to the name, and a later correct entry
  // still logs in.
  void failedLoginEmptiesBothFieldsAndStartsAgain() {
    ScriptedMessageBoxes boxes;
    PassLogIn window(Stored("BOSS", "PW12"), boxes);
    QSignalSpy loggedIn(&window, &PassLogIn::loggedIn);
    QVERIFY(Open(window));
    QTest::keyClicks(window.TxtInUserId(), "boss");
    QTest::keyClicks(window.TxtPassWd(), "pw13");
    window.CmdOK()->click();
    window.TxtPassWd()->setText("PW12");
    window.CmdOK()->click();  // no name
    QCOMPARE(boxes.shown.size(), 2u);
    QCOMPARE(boxes.shown[0].title, std::string("使用者登入系統"));
    QCOMPARE(boxes.shown[0].text, std::string("使用者登入錯誤！"));
    QCOMPARE(boxes.shown[1].title, std::string("使用者登入系統"));
    QCOMPARE(boxes.shown[1].text, std::string("請輸入使用者名稱!"));
    QCOMPARE(window.TxtInUserId()->text(), QString());
    QCOMPARE(window.TxtPassWd()->text(), QString());
    QCOMPARE(FocusName(), QString("TxtInUserId"));
    QCOMPARE(loggedIn.count(), 0);

    QTest::keyClicks(window.TxtInUserId(), "boss");
    Press(Qt::Key_Return);
    QTest::keyClicks(window.TxtPassWd(), "PW12");
    Press(Qt::Key_Return);
    QCOMPARE(loggedIn.count(), 1);
  }

  void leavingEndsWithoutLogin() {
    ScriptedMessageBoxes boxes;
    PassLogIn window(Stored("ADMIN", "1234"), boxes);
    QSignalSpy loggedIn(&window, &PassLogIn::loggedIn);
    QVERIFY(Open(window));
    QCOMPARE(window.windowTitle(), QString("託收票據轉檔系統"));
    window.CmdQuit()->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(loggedIn.count(), 0);
  }

  // The save writes the credentials upper-cased, shows one confirmation, and closes the dialog as
  // accepted.
  void changeSavesTheNewCredentialsUpperCased() {
    // The Env folder is there, IdPass3.ini is not: the save creates it.
    test::TempDir app;
    std::filesystem::create_directories(app / "Env");
    ScriptedMessageBoxes boxes;
    ChgPasWd window(app.path(), boxes);
    QVERIFY(Open(window));
    QCOMPARE(window.windowTitle(), QString("更改密碼"));
    QTest::keyClicks(window.TxtInUserId(), "boss");
    window.TxtPassWd()->setFocus();
    QTest::keyClicks(window.TxtPassWd(), "pw12");
    QTest::mouseClick(window.CmdOK(), Qt::LeftButton);
    // The file must match kBossPw12File exactly, CRLF endings and closing blank line included.
    QCOMPARE(test::ReadBytes(app / "Env/IdPass3.ini"), std::string(kBossPw12File));
    QCOMPARE(boxes.shown.size(), 1u);
    QCOMPARE(boxes.shown[0].title, std::string("更改密碼"));
    QCOMPARE(boxes.shown[0].text, std::string("修改成功 ! 下次請用新名稱密碼 !"));
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
  }

  void changeSavesByEnterInThePassword() {
    test::TempDir app;
    // The existing file is replaced as a whole: none of its old content survives the save.
    test::WriteBytes(app / "Env/IdPass3.ini", "[ENV]\r\nold\r\n");
    ScriptedMessageBoxes boxes;
    ChgPasWd window(app.path(), boxes);
    QVERIFY(Open(window));
    QTest::keyClicks(window.TxtInUserId(), "boss");
    Press(Qt::Key_Return);
    QTest::keyClicks(window.TxtPassWd(), "pw12");
    Press(Qt::Key_Return);
    QCOMPARE(test::ReadBytes(app / "Env/IdPass3.ini"), std::string(kBossPw12File));
    QVERIFY(!window.isVisible());
  }

  // Each empty field is refused with its own message, and the focus moves to that field. Neither
  // field is emptied, and no file is created.
  void changeRefusesEmptyFieldsAndWritesNothing() {
    test::TempDir app;
    std::filesystem::create_directories(app / "Env");
    ScriptedMessageBoxes boxes;
    ChgPasWd window(app.path(), boxes);
    QVERIFY(Open(window));
    QTest::keyClicks(window.TxtPassWd(), "p1");
    window.CmdOK()->click();
    QCOMPARE(boxes.shown.size(), 1u);
    QCOMPARE(boxes.shown[0].title, std::string("更改密碼"));
    QCOMPARE(boxes.shown[0].text, std::string("請輸入使用者名稱!"));
    QCOMPARE(FocusName(), QString("TxtInUserId"));
    QCOMPARE(window.TxtPassWd()->text(), QString("p1"));  // the fields are not emptied

    window.TxtPassWd()->clear();
    QTest::keyClicks(window.TxtInUserId(), "n");
    window.CmdOK()->click();
    QCOMPARE(boxes.shown.size(), 2u);
    QCOMPARE(boxes.shown[1].text, std::string("請輸入使用者密碼!"));
    QCOMPARE(FocusName(), QString("TxtPassWd"));
    // Upper-casing still applies to a field that was refused earlier.
    QCOMPARE(window.TxtInUserId()->text(), QString("N"));
    QVERIFY(window.isVisible());
    QVERIFY(!std::filesystem::exists(app / "Env/IdPass3.ini"));
  }

  // Without an Env folder the save fails. The text begins with a fixed line and names IdPass3.ini,
  // the dialog stays open, and the folder is not created.
  void changeReportsAFileItCannotWrite() {
    test::TempDir app;  // no Env folder
    ScriptedMessageBoxes boxes;
    ChgPasWd window(app.path(), boxes);
    QVERIFY(Open(window));
    window.TxtInUserId()->setText("BOSS");
    window.TxtPassWd()->setText("PW12");
    window.CmdOK()->click();
    QCOMPARE(boxes.shown.size(), 1u);
    QCOMPARE(boxes.shown[0].title, std::string("更改密碼"));
    const QString text = QString::fromStdString(boxes.shown[0].text);
    QVERIFY2(text.startsWith("新名稱密碼未能儲存，原有的名稱密碼不變 !\n") && text.contains("IdPass3.ini"),
             qPrintable(text));
    QVERIFY(window.isVisible());
    QVERIFY(!std::filesystem::exists(app / "Env"));
  }

  // 離開 keeps the file byte for byte, with no message, even though new values were typed.
  void changeLeavesWithoutWriting() {
    test::TempDir app;
    test::WriteBytes(app / "Env/IdPass3.ini", kBossPw12File);
    ScriptedMessageBoxes boxes;
    ChgPasWd window(app.path(), boxes);
    QVERIFY(Open(window));
    window.TxtInUserId()->setText("NEW");
    window.TxtPassWd()->setText("NEW");
    window.CmdQuit()->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(test::ReadBytes(app / "Env/IdPass3.ini"), std::string(kBossPw12File));
    QVERIFY(boxes.shown.empty());
  }

  // The setup menu holds exactly two actions, chgpass first and EXITMENU last.
  void mainMenuOpensThePasswordChangeModally() {
    test::TempDir app;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialog files;
    test::FakeMediaSource media;
    test::FakePrinter printer;
    // The services are, in order: the application folder, message boxes, file dialogs, media
    // source and printer.
    mainmenu window({app.path(), &boxes, &files, &media, &printer});
    window.show();
    auto* chgpass = window.findChild<QAction*>("chgpass");
    QCOMPARE(chgpass->text(), QString("變更密碼"));
    const QList<QAction*> items = window.findChild<QMenu*>("setup")->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0], chgpass);
    QCOMPARE(items[1]->objectName(), QString("EXITMENU"));

    QString opened;
    // Records the modal's object name and title, then closes it, so that trigger() returns.
    test::OnNextModal([&opened](QWidget* modal) { opened = modal->objectName() + " " + modal->windowTitle(); });
    chgpass->trigger();
    QCOMPARE(opened, QString("ChgPasWd 更改密碼"));
    QVERIFY(window.isVisible());
  }
};

}  // namespace zivozo

// QTEST_MAIN creates the QApplication and runs every private slot, including the data-driven ones
// once per data row.
QTEST_MAIN(zivozo::LoginWindowsTest)
#include "LoginWindowsTest.moc"
