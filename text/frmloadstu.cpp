/*
 * A dialog that imports a text file. The user enters an 11-character collector account, picks a
 * file that must sit in the transfile folder (offering to copy it there), imports it, and watches
 * the accepted and rejected counts. From there the user can list the rejected rows or write a
 * diskette. The chosen file and the last import's state live in the caller's TextConversionValues,
 * so they outlast the window. Use runs in order: Command1 chooses a file and enables Command2, and
 * Command2 imports it. Only a completed import enables Command4 and the drive list. Command3 drops
 * the rejected rows and closes.
 */
#include "text/frmloadstu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/AppPaths.h"
#include "common/AppTitle.h"
#include "common/Failure.h"
#include "common/NumberText.h"
#include "diskette/DisketteButton.h"
#include "platform/DriveList.h"
#include "platform/FileDialog.h"
#include "platform/MediaChooser.h"
#include "platform/MessageBoxes.h"
#include "platform/MingFont.h"
#include "platform/WindowPlacement.h"
#include "shell/Form1.h"
#include "text/TransferFolder.h"
#include "text/frmscldata1.h"

namespace zivozo {
namespace {

constexpr const char* kTitle = "文字檔轉檔";

}  // namespace

frmloadstu::frmloadstu(const WindowServices& services, TextConversionValues& values, QWidget* parent)
    : QDialog(parent), services_(services), values_(values) {
  setObjectName("frmloadstu");
  setWindowTitle(kTitle);
  setFixedSize(TwipsToPixels(6810), TwipsToPixels(4530));
  PaintWindowBlue(this);
  setFont(MingFont());

  PlaceControl(new QLabel("託收帳號", this), "Label3", 360, 480, 1095, 300);
  Text1_ = PlaceControl(new QLineEdit(this), "Text1", 1440, 480, 1935, 330);
  // Matches the red "(11位帳號)" hint beside the box; the account text itself is checked by
  // ImportTextFile.
  Text1_->setMaxLength(11);
  auto* label4 = PlaceControl(new QLabel("(11位帳號)", this), "Label4", 3480, 600, 1455, 300);
  label4->setStyleSheet("color: red;");
  PlaceControl(new QLabel("目前檔案：", this), "Label1", 120, 1320, 1215, 300);
  cur_file_ = PlaceControl(new QLabel(this), "cur_file", 1440, 1320, 5175, 300);
  PlaceControl(new QLabel("正確筆數：", this), "Label2", 120, 1800, 1215, 300);
  lblsuccess_ = PlaceControl(new QLabel("0", this), "lblsuccess", 1440, 1800, 1095, 300);
  PlaceControl(new QLabel("錯誤筆數：", this), "Label5", 2520, 1800, 1215, 300);
  Label6_ = PlaceControl(new QLabel("0", this), "Label6", 3840, 1800, 1095, 300);
  Command5_ = PlaceControl(new QPushButton("顯示錯誤筆數", this), "Command5", 4920, 1740, 1695, 420);

  Frame1_ = PlaceControl(new QGroupBox("轉檔區", this), "Frame1", 0, 2400, 6735, 1335);
  Command1_ = PlaceControl(new QPushButton("開啟檔案", Frame1_), "Command1", 120, 480, 1215, 495);
  Command2_ = PlaceControl(new QPushButton("讀入檔案", Frame1_), "Command2", 1560, 480, 1215, 495);
  Command4_ = PlaceControl(new QPushButton("製作磁片(BC7) ", Frame1_), "Command4", 3000, 480, 1215, 495);
  Drive1_ = PlaceControl(new DriveList(*services_.media, *services_.files, services_.lastMedium, Frame1_), "Drive1",
                         4320, 480, 975, 495);
  Command3_ = PlaceControl(new QPushButton("離開", Frame1_), "Command3", 5400, 480, 1215, 495);
  // Turned off so that Enter typed in the account box does not press whichever button QDialog
  // would treat as the default.
  for (QPushButton* b : {Command1_, Command2_, Command3_, Command4_, Command5_}) b->setAutoDefault(false);

  QWidget* order[] = {Command1_, Command2_, Command3_, Text1_, Command4_, Drive1_, Command5_};
  // Chains neighbouring pairs: seven widgets give six setTabOrder calls, Command1 to Command2 up
  // to Drive1 to Command5.
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  connect(Command1_, &QPushButton::clicked, this, &frmloadstu::Command1_Click);
  connect(Command2_, &QPushButton::clicked, this, &frmloadstu::Command2_Click);
  connect(Command3_, &QPushButton::clicked, this, &frmloadstu::Command3_Click);
  connect(Command4_, &QPushButton::clicked, this, &frmloadstu::Command4_Click);
  connect(Command5_, &QPushButton::clicked, this, &frmloadstu::Command5_Click);

  // Every opening starts fresh: a file must be chosen again before reading.
  Command2_->setEnabled(false);
  // Also leaves Drive1 unrefreshed until a diskette can actually be made.
  setDisketteAvailable(false);
  // The rejected rows may come from an import made in an earlier opening, because values_ outlives
  // the window.
  Command5_->setEnabled(!values_.import.RejectedRowsText.empty());
  PlaceWindow(this, true);
}

void frmloadstu::setDisketteAvailable(bool available) {
  Command4_->setEnabled(available);
  Drive1_->setEnabled(available);
  // The drive list is refreshed only when it becomes usable, so it shows the media present at that
  // moment.
  if (available) Drive1_->Refresh();
}

void frmloadstu::Command1_Click() {
  // Only files in transfile can be read: the dialog opens there.
  std::optional<ChosenFile> chosen =
      services_.files->OpenFile("開啟檔案", "所有檔案(*.*)|*.*", AppPaths{services_.appDir}.transferDir());
  if (!chosen) {
    services_.boxes->Show("沒有選取任何檔案!", kTitle, MsgIcon::Information);
    return;
  }
  // The copy is offered only for a file outside transfile; a refusal or failed copy leaves
  // values_, cur_file and Command2 as they were.
  if (!IsInTransferFolder(services_.appDir, PathFromUtf8(chosen->fullPath)) && !offerCopyToTransferFolder(*chosen)) {
    return;  // the earlier choice stays
  }
  // Blanks are trimmed because the import looks this bare name up in transfile.
  values_.ChosenFileName = std::string(TrimBlanks(chosen->bareName));
  values_.ChosenFilePath = std::string(TrimBlanks(chosen->fullPath));
  cur_file_->setText(QString::fromStdString(values_.ChosenFilePath));
  // A long path runs past the label: the whole of it shows as a tooltip.
  cur_file_->setToolTip(cur_file_->text());
  Command2_->setEnabled(true);
}

// Asks first whether to copy at all. It asks about replacing only when a file of that name already
// exists there. Every refusal or failure returns false, leaving `chosen` untouched.
bool frmloadstu::offerCopyToTransferFolder(ChosenFile& chosen) {
  const std::filesystem::path source = PathFromUtf8(chosen.fullPath);
  const std::filesystem::path target = TransferFolderCopy(services_.appDir, source);
  const std::string folder = PathToUtf8(AppPaths{services_.appDir}.transferDir());
  if (services_.boxes->Show("「" + chosen.bareName + "」不在 transfile 資料夾中：要讀入的檔案必須放在\n" + folder +
                                "\n\n是否將它複製到 transfile 資料夾？",
                            kTitle, MsgIcon::Information, MsgButtons::OkCancel) != MsgAnswer::Ok) {
    return false;
  }
  std::error_code ec;
  // The error_code overload does not throw: an error while checking counts as no file there, so no
  // replacement question is asked.
  if (std::filesystem::exists(target, ec) &&
      services_.boxes->Show("transfile 資料夾中已有「" + chosen.bareName + "」。\n是否以選取的檔案取代它？", kTitle,
                            MsgIcon::Warning, MsgButtons::OkCancel) != MsgAnswer::Ok) {
    return false;
  }
  try {
    CopyIntoTransferFolder(services_.appDir, source);
  } catch (const Failure& f) {
    // The Failure's description and number are both shown, and false keeps the earlier choice in
    // place.
    services_.boxes->Show("無法將「" + chosen.bareName + "」複製到 transfile 資料夾：\n" + f.description() +
                              "\n錯誤代碼=" + std::to_string(f.number()),
                          kTitle, MsgIcon::Critical);
    return false;
  }
  // Only the path is redirected to the copy; bareName stays, since the copy keeps the same name.
  chosen.fullPath = PathToUtf8(target);
  return true;
}

void frmloadstu::Command2_Click() {
  // Exit stays disabled while the import runs; each of the five outcomes below enables it again.
  Command3_->setEnabled(false);
  // The store is emptied by the import: until one completes there is nothing
  // whole to write to a diskette.
  setDisketteAvailable(false);
  QApplication::setOverrideCursor(Qt::BusyCursor);

  TextImportProgress progress;
  // Fired when the import empties the store, so stale counts and the rejected-rows button do not
  // linger.
  progress.storeCleared = [this] { showEmptiedStore(); };
  progress.rowImported = [this](std::int64_t n) {
    lblsuccess_->setText(QString::number(n));
    // Labels change on every row but repaint only here: at rows 512, 1024 and so on. User input
    // stays excluded, so no button can be clicked mid-import.
    if (n % 512 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  progress.rowRejected = [this](std::int64_t n) { Label6_->setText(QString::number(n)); };
  // The account is passed as typed; a bad one comes back as AccountInvalid rather than being
  // checked here.
  TextImportResult result =
      ImportTextFile(services_.appDir, values_.ChosenFileName, Text1_->text().toStdString(), values_.import, progress);
  QApplication::restoreOverrideCursor();

  const std::string message = TextImportOutcomeMessage(result);
  switch (result.outcome) {
    case TextImportOutcome::Completed:
      services_.boxes->Show(message, kTitle, MsgIcon::Information);
      // Only a completed import re-enables reading, exit and the diskette controls together.
      Command2_->setEnabled(true);
      Command3_->setEnabled(true);
      setDisketteAvailable(true);
      Command5_->setEnabled(!values_.import.RejectedRowsText.empty());
      break;
    case TextImportOutcome::NoInputFile:
      services_.boxes->Show(message, kTitle, MsgIcon::Critical);
      Command3_->setEnabled(true);
      break;
    // Braces scope the local dialog. The positions window opens modally so they can be set, and
    // the import must then be started again.
    case TextImportOutcome::PositionsMissing: {
      services_.boxes->Show(message, kAppTitle);
      Command3_->setEnabled(true);
      frmscldata1 positions(services_, this);
      positions.exec();
      break;
    }
    case TextImportOutcome::AccountInvalid:
      services_.boxes->Show(message, kAppTitle);
      Command3_->setEnabled(true);
      // Focus returns to the account box so it can be corrected at once.
      Text1_->setFocus(Qt::OtherFocusReason);
      break;
    case TextImportOutcome::Failed:
      services_.boxes->Show(message, kTitle, MsgIcon::Critical);
      // The diskette controls stay off after a failure, because the store is not whole.
      Command1_->setEnabled(true);
      Command2_->setEnabled(true);
      Command3_->setEnabled(true);
      Command5_->setEnabled(!values_.import.RejectedRowsText.empty());
      break;
  }
}

void frmloadstu::showEmptiedStore() {
  lblsuccess_->setText("0");
  Label6_->setText("0");
  // The rejected rows went with the store, so the list button is disabled with the counters.
  Command5_->setEnabled(false);
}

void frmloadstu::Command3_Click() {
  // Cleared so a reopened window starts with Command5 disabled; the chosen file is kept.
  values_.import.RejectedRowsText.clear();
  values_.import.RejectedRows.clear();
  close();
}

void frmloadstu::Command4_Click() {
  // The diskette is built from the account as typed and the row count of the last import, using
  // this window's drive list and account box.
  MakeDisketteFromWindow({services_.appDir, Text1_->text().toStdString(), values_.import.ImportedRowCount}, *Drive1_,
                         *Text1_, services_);
}

void frmloadstu::Command5_Click() {
  // Notes for each rejected row are built as text lines, to go with the raw rejected text.
  Form1::ShowText(values_.import.RejectedRowsText,
                  RejectedRowNotes(values_.import.RejectedRows, RejectedSource::TextLine), this);
}

}  // namespace zivozo
