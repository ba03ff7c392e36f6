// Every caption of every window shows whole, measured with the font metrics
// of its control. The suite runs twice: at 96 dots per inch and at 120 dots per
// inch without the toolkit's own scaling, where the fonts are a quarter larger
// than the positions the windows were laid out in.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "GuiSupport.h"
#include "TestSupport.h"
#include "excel/frmExcelToAccess.h"
#include "excel/frmscldata.h"
#include "platform/DriveList.h"
#include "platform/ProgramStyle.h"
#include "platform/QtMessageBoxes.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBoxes.h"
#include "platform/TextFit.h"
#include "platform/WindowPlacement.h"
#include "shell/AppFolder.h"
#include "shell/ChgPasWd.h"
#include "shell/Form1.h"
#include "shell/PassLogIn.h"
#include "shell/mainmenu.h"
#include "text/frmloadstu.h"
#include "text/frmscldata1.h"

namespace zivozo {
namespace {

// Where the caption of `control` is drawn, in its own coordinates; empty for
// a control without a caption of its own.
QRect CaptionRect(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    if (label->text().isEmpty() || label->wordWrap()) return {};
    return label->fontMetrics().boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextShowMnemonic,
                                             label->text());
  }
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    if (button->text().isEmpty()) return {};
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    if (!button->icon().isNull()) text.rwidth() += button->iconSize().width();
    return QRect(QPoint(contents.center().x() - text.width() / 2, contents.center().y() - text.height() / 2), text);
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(control)) return FrameCaptionRect(box);
  return {};
}

QString Name(const QWidget* w) {
  return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

// The part of a sibling that must stay clear of another control: a label's
// text, any other control whole.
QRect Occupied(const QWidget* w) {
  if (qobject_cast<const QLabel*>(w)) {
    const QRect text = CaptionRect(w);
    return text.isEmpty() ? QRect() : text.translated(w->pos());
  }
  return w->geometry();
}

// Checks every control placed by position in `parent` and below it: its
// caption inside it, the control inside its parent, and no two siblings on one
// another.
void CheckCaptions(const QWidget* parent) {
  if (parent->layout()) return;
  QList<const QWidget*> placed;
  for (QObject* object : parent->children()) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || w->isWindow()) continue;
    placed << w;
    const QRect caption = CaptionRect(w);
    if (!caption.isEmpty()) {
      QVERIFY2(w->rect().contains(caption), qPrintable(QString("%1 cuts its caption: %2x%3 in %4x%5")
                                                           .arg(Name(w))
                                                           .arg(caption.width())
                                                           .arg(caption.height())
                                                           .arg(w->width())
                                                           .arg(w->height())));
    }
    if (const auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap()) {
      QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(Name(w) + " cuts its last lines"));
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(w)) {
      QVERIFY2(tool->width() >= tool->sizeHint().width() && tool->height() >= tool->sizeHint().height(),
               qPrintable(Name(w)));
    }
    QVERIFY2(QRect(QPoint(0, 0), parent->size()).contains(w->geometry()),
             qPrintable(Name(w) + " leaves " + Name(parent)));
    CheckCaptions(w);
  }
  for (int i = 0; i < placed.size(); ++i) {
    for (int j = i + 1; j < placed.size(); ++j) {
      const QWidget* a = placed[i];
      const QWidget* b = placed[j];
      // Two labels may share room where their texts do not meet.
      const QRect ra = Occupied(a), rb = Occupied(b);
      if (ra.isEmpty() || rb.isEmpty()) continue;
      QVERIFY2(!ra.intersects(rb), qPrintable(Name(a) + " overlaps " + Name(b) +
                                              QString(" %1,%2 %3x%4 / %5,%6 %7x%8")
                                                  .arg(ra.x())
                                                  .arg(ra.y())
                                                  .arg(ra.width())
                                                  .arg(ra.height())
                                                  .arg(rb.x())
                                                  .arg(rb.y())
                                                  .arg(rb.width())
                                                  .arg(rb.height())));
    }
  }
}

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TempDir> app_;
  ScriptedMessageBoxes boxes_;
  ScriptedFileDialog files_;
  test::FakeMediaSource media_;
  test::FakePrinter printer_;
  MediumMemory lastMedium_;
  TextConversionValues textValues_;
  ExcelConversionValues excelValues_;

  WindowServices services() { return {app_->path(), &boxes_, &files_, &media_, &printer_, &lastMedium_}; }

  bool atHigherResolution() const { return QApplication::primaryScreen()->logicalDotsPerInch() > 100; }

 private slots:
  void initTestCase() {
    ProgramStyle::InstallOnApplication();
    app_ = std::make_unique<test::TempDir>();
    LayOutApplicationFolder(app_->path());
    media_.media = {{"USB", "/media/usb"}};
  }

  void captionsShowWhole_data() {
    QTest::addColumn<std::function<QWidget*()>>("make");
    QTest::newRow("login") << std::function<QWidget*()>([this] { return new PassLogIn(EnvConst{}, boxes_); });
    QTest::newRow("password change") << std::function<QWidget*()>(
        [this] { return new ChgPasWd(app_->path(), boxes_); });
    QTest::newRow("main menu") << std::function<QWidget*()>([this] { return new mainmenu(services()); });
    QTest::newRow("excel columns") << std::function<QWidget*()>([this] { return new frmscldata(services()); });
    QTest::newRow("excel conversion") << std::function<QWidget*()>(
        [this] { return new frmExcelToAccess(services(), excelValues_); });
    QTest::newRow("text positions") << std::function<QWidget*()>([this] { return new frmscldata1(services()); });
    QTest::newRow("text conversion") << std::function<QWidget*()>(
        [this] { return new frmloadstu(services(), textValues_); });
  }

  void captionsShowWhole() {
    QFETCH(std::function<QWidget*()>, make);
    std::unique_ptr<QWidget> window(make());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CheckCaptions(window.get());
  }

  // The diskette captions are the longest of their rows; at the windows' own
  // faces they grow their buttons instead of being cut or set smaller.
  void disketteButtonsKeepTheWindowFace() {
    frmloadstu text(services(), textValues_);
    QCOMPARE(text.Command4()->font(), text.font());
    QCOMPARE(text.Command4()->text(), QString("製作磁片(BC7) "));
    frmExcelToAccess excel(services(), excelValues_);
    auto* make = excel.findChild<QPushButton*>("cmdMakeFloopy");
    QCOMPARE(make->font().pointSizeF(), 12.0);
    CheckCaptions(&text);
    CheckCaptions(&excel);
  }

  // At 96 dots per inch controls whose captions fit stay where they were laid
  // out; at 120 they keep their places in proportion.
  void controlsThatFitKeepTheirPlaces() {
    frmloadstu window(services(), textValues_);
    const double f = atHigherResolution() ? 1.25 : 1.0;
    const auto at = [f](int twips) { return int(std::lround(TwipsToPixels(twips) * f)); };
    QCOMPARE(window.Command3()->geometry(), QRect(at(5400), at(480), at(1215), at(495)));
    QCOMPARE(window.Command1()->geometry(), QRect(at(120), at(480), at(1215), at(495)));
    QCOMPARE(window.Text1()->geometry(), QRect(at(1440), at(480), at(1935), at(330)));
    if (!atHigherResolution()) QCOMPARE(window.size(), QSize(TwipsToPixels(6810), TwipsToPixels(4530)));
  }

  // The frame's caption keeps clear of the window's edge.
  void frameCaptionKeepsOffTheEdge() {
    frmloadstu window(services(), textValues_);
    auto* frame = window.findChild<QGroupBox*>("Frame1");
    const QRect caption = CaptionRect(frame).translated(frame->pos());
    QVERIFY2(caption.left() >= 6, qPrintable(QString::number(caption.left())));
  }

  void errorWindowShowsItsPictureAboveItsCaption() {
    Form1 window;
    auto* leave = window.findChild<QToolButton*>("Command1");
    QVERIFY(leave);
    QCOMPARE(leave->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(leave->iconSize(), QSize(32, 32));
    QVERIFY(!leave->icon().isNull());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(leave->width() >= leave->sizeHint().width());
    QVERIFY(leave->height() >= leave->sizeHint().height());
    QVERIFY(leave->height() >= 32 + leave->fontMetrics().height());
  }

  // A message box is as wide as its title needs, even with a short text.
  void messageBoxesAreAsWideAsTheirTitles_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("text window") << QString("文字檔轉檔");
    QTest::newRow("application") << QString("託收票據轉檔系統");
    QTest::newRow("long") << QString("使用者登入系統－託收票據轉檔系統");
  }

  void messageBoxesAreAsWideAsTheirTitles() {
    QFETCH(QString, title);
    QtMessageBoxes boxes;
    int width = 0;
    test::OnNextModal([&width](QWidget* modal) { width = modal->width(); });
    static_cast<MessageBoxes&>(boxes).Show("OK", title.toStdString());
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 100,
             qPrintable(QString("%1 for %2").arg(width).arg(QFontMetrics(bold).horizontalAdvance(title))));
  }

  // The focus frame of a button stands out on the light blue: the button
  // with the focus holds, beyond its unfocused look, a ring of pixels at least
  // three times as contrasting as the blue itself (the usual least contrast
  // for a control's outline).
  void focusFrameStandsOutOnTheBlue() {
    QPushButton button("確定");
    button.resize(80, 30);
    const auto paint = [&button](bool focused) {
      QImage image(button.size(), QImage::Format_RGB32);
      image.fill(kWindowBlue);
      QStyleOptionButton option;
      option.initFrom(&button);
      option.text = button.text();
      // Focus given by a click, without a keyboard change, counts as well.
      if (focused) option.state |= QStyle::State_HasFocus;
      QPainter painter(&image);
      button.style()->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
      return image;
    };
    const auto luminance = [](QColor c) {
      const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double blue = luminance(kWindowBlue);
    const QImage plain = paint(false), focused = paint(true);
    int contrasting = 0;
    for (int y = 0; y < focused.height(); ++y) {
      for (int x = 0; x < focused.width(); ++x) {
        if (focused.pixel(x, y) == plain.pixel(x, y)) continue;
        const double l = luminance(QColor(focused.pixel(x, y)));
        if ((std::max(l, blue) + 0.05) / (std::min(l, blue) + 0.05) >= 3.0) ++contrasting;
      }
    }
    // Most of a ring two pixels wide round the button's inside.
    QVERIFY2(contrasting >= 2 * (60 + 16) * 2, qPrintable(QString::number(contrasting)));
  }
};

}  // namespace zivozo

QTEST_MAIN(zivozo::TextFitTest)
#include "TextFitTest.moc"
