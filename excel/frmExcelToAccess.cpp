/*
 * Runs the Excel conversion window. Choosing a workbook opens it and fills the worksheet list.
 * Reading a sheet runs ImportExcelSheet, whose progress callbacks drive the counters, the bar and
 * the reading label, and the outcome then decides which buttons come alive. The import state lives
 * in the caller's ExcelConversionValues, so counters and rejected rows outlast the window, while
 * the open workbook lives in SpreadsheetLink_. The buttons allow choose, then read, then make a
 * diskette or show the errors, and each new read turns the diskette off again until a read
 * completes.
 */
#include "excel/frmExcelToAccess.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "common/AppTitle.h"
#include "diskette/DisketteButton.h"
#include "excel/Workbook.h"
#include "excel/WorkbookOpening.h"
#include "excel/frmscldata.h"
#include "platform/DriveList.h"
#include "platform/FileDialog.h"
#include "platform/MessageBoxes.h"
#include "platform/MingFont.h"
#include "platform/WindowPlacement.h"
#include "shell/Form1.h"

namespace zivozo {
namespace {

// The account warning handed to MakeDisketteFromWindow along with the account typed in Text1.
constexpr const char* kAccountMessage = "請輸入託收人帳號11位或帳號檢核錯誤請重新輸入";

}  // namespace

frmExcelToAccess::frmExcelToAccess(const WindowServices& services, ExcelConversionValues& values, QWidget* parent)
    : QDialog(parent), services_(services), values_(values), openWorkbook_(OpenWorkbook) {
  setObjectName("frmExcelToAccess");
  setWindowTitle("EXCEL轉檔");
  setFixedSize(TwipsToPixels(8550), TwipsToPixels(4260));
  PaintWindowBlue(this);
  setFont(MingFont(12));

  PlaceControl(new QLabel("匯入檔案", this), "lblFieldLabel_1", 120, 180, 1215, 330);
  txtField_ = PlaceControl(new QLineEdit(this), "txtField", 1440, 120, 5400, 360);
  cmdChoose_ = PlaceControl(new QPushButton("...", this), "cmdChoose", 6840, 120, 360, 360);
  QFont arial("Arial");
  arial.setBold(true);
  cmdChoose_->setFont(arial);
  PlaceControl(new QLabel("指定工作表", this), "lblFieldLabel_0", 120, 600, 1335, 330);
  cmbWorksheets_ = PlaceControl(new QComboBox(this), "cmbWorksheets", 1440, 600, 5415, 360);
  PlaceControl(new QLabel("託收帳號", this), "Label2", 120, 1440, 1215, 330);
  Text1_ = PlaceControl(new QLineEdit(this), "Text1", 1440, 1440, 2415, 360);
  // Typing past 11 characters is cut off here; an account the import will not take comes back as
  // AccountInvalid.
  Text1_->setMaxLength(11);
  PlaceControl(new QLabel("(11位帳號)", this), "Label4", 3960, 1500, 1455, 330);
  PlaceControl(new QLabel("正確筆數：", this), "Label3", 3480, 2160, 1335, 330);
  Label1_ = PlaceControl(new QLabel("0", this), "Label1", 4800, 2160, 1000, 330);
  PlaceControl(new QLabel("錯誤筆數：", this), "Label5", 5880, 2160, 1335, 330);
  Label6_ = PlaceControl(new QLabel("0", this), "Label6", 7200, 2160, 1000, 330);
  Label1_->setFont(MingFont(9.75));
  Label6_->setFont(MingFont(9.75));
  Command1_ = PlaceControl(new QPushButton("讀入檔案", this), "Command1", 240, 2400, 1290, 495);
  LblRMsg_ = PlaceControl(new QLabel("讀檔中,請稍候 !", this), "LblRMsg", 1560, 2640, 2400, 330);
  LblRMsg_->setFont(MingFont(11.25));
  cmdMakeFloopy_ = PlaceControl(new QPushButton("製作磁片(BC7)", this), "cmdMakeFloopy", 240, 3120, 1290, 495);
  Drive1_ = PlaceControl(new DriveList(*services_.media, *services_.files, services_.lastMedium, this), "Drive1", 1560,
                         3120, 1095, 495);
  Command2_ = PlaceControl(new QPushButton("顯示錯誤筆數", this), "Command2", 4800, 3120, 1695, 495);
  cmdCancel_ = PlaceControl(new QPushButton("離開", this), "cmdCancel", 6960, 3120, 1215, 495);
  ProgressBar1_ = PlaceControl(new QProgressBar(this), "ProgressBar1", 240, 3840, 8055, 255);
  ProgressBar1_->setTextVisible(false);
  // With auto-default off, Enter in a line edit does not press whichever button would otherwise
  // act as default.
  for (QPushButton* b : {cmdChoose_, Command1_, cmdMakeFloopy_, Command2_, cmdCancel_}) b->setAutoDefault(false);

  // Tab goes from the file box to its chooser and then straight to the exit button, before the
  // worksheet list.
  QWidget* order[] = {txtField_, cmdChoose_,     cmdCancel_, cmbWorksheets_, Command1_,
                      Text1_,    cmdMakeFloopy_, Drive1_,    Command2_};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  connect(cmdChoose_, &QPushButton::clicked, this, &frmExcelToAccess::ChooseWorkbook);
  connect(Command1_, &QPushButton::clicked, this, &frmExcelToAccess::ImportExcelSheet_Click);
  connect(Command2_, &QPushButton::clicked, this, &frmExcelToAccess::Command2_Click);
  connect(cmdMakeFloopy_, &QPushButton::clicked, this, &frmExcelToAccess::cmdMakeFloopy_Click);
  connect(cmdCancel_, &QPushButton::clicked, this, &frmExcelToAccess::cmdCancel_Click);

  // Reading waits for a workbook and the diskette for a completed read, while Command2 follows the
  // rejected rows left in the shared values by an earlier run.
  ProgressBar1_->show();
  LblRMsg_->hide();
  Command1_->setEnabled(false);
  setDisketteAvailable(false);
  Command2_->setEnabled(!values_.import.RejectedRowsText.empty());
  PlaceWindow(this, false);
}

frmExcelToAccess::~frmExcelToAccess() = default;

void frmExcelToAccess::setWorkbookOpener(WorkbookOpener opener) { openWorkbook_ = std::move(opener); }

void frmExcelToAccess::setDisketteAvailable(bool available) {
  cmdMakeFloopy_->setEnabled(available);
  Drive1_->setEnabled(available);
  // The drive list is rescanned only when it becomes usable, so it reflects the media at that
  // moment.
  if (available) Drive1_->Refresh();
}

void frmExcelToAccess::ChooseWorkbook() {
  // Choosing again drops the previous workbook first, so a cancel in the file dialog leaves the
  // window with no workbook and reading off.
  if (!txtField_->text().isEmpty()) {
    cmbWorksheets_->clear();
    txtField_->clear();
    SpreadsheetLink_.reset();
    // Without a workbook there is nothing to read.
    Command1_->setEnabled(false);
  }
  std::optional<ChosenFile> chosen = services_.files->OpenFile("選擇 Excel 檔案", "Excel|*", services_.appDir);
  if (!chosen) return;  // a cancel shows nothing
  txtField_->setText(QString::fromStdString(chosen->fullPath));
  std::optional<OpenedWorkbook> opened =
      OpenWorkbookWhileBusy(this, openWorkbook_, chosen->fullPath, *services_.boxes, "");
  // If opening fails, the path stays shown, but there is no workbook and reading stays off.
  if (!opened) return;
  SpreadsheetLink_ = std::move(opened->workbook);
  for (const std::string& name : opened->sheetNames) cmbWorksheets_->addItem(QString::fromStdString(name));
  // With no sheets the index is -1, so currentText() is empty for the import.
  cmbWorksheets_->setCurrentIndex(cmbWorksheets_->count() > 0 ? 0 : -1);
  cmdChoose_->setEnabled(true);
  Command1_->setEnabled(true);
}

void frmExcelToAccess::ImportExcelSheet_Click() {
  if (!SpreadsheetLink_) return;
  // The store is emptied by the import: until one completes there is nothing
  // whole to write to a diskette.
  setDisketteAvailable(false);

  ExcelImportProgress progress;
  // The store has just been emptied: the counters and the rejected rows follow it.
  progress.storeCleared = [this] {
    Label1_->setText("0");
    Label6_->setText("0");
    Command2_->setEnabled(false);
  };
  // The range is clamped so the cast cannot overflow: lastRow 3,000,000,000 gives a maximum of
  // 2,147,483,647.
  progress.started = [this](std::int64_t lastRow) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ProgressBar1_->setRange(0, static_cast<int>(std::min<std::int64_t>(lastRow + 1, INT32_MAX)));
    ProgressBar1_->setValue(0);
    LblRMsg_->show();
    // Repaints without taking clicks or keys, so no other button can start an action in the middle
    // of the import.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  progress.rowImported = [this](std::int64_t row, std::int64_t imported) {
    ProgressBar1_->setValue(static_cast<int>(std::min<std::int64_t>(row, INT32_MAX)));
    Label1_->setText(QString::number(imported));
    // Repainting only every 256th imported row keeps the loop fast; 1000 rows repaint at 256, 512
    // and 768.
    if (imported % 256 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  progress.rowRejected = [this](std::int64_t n) { Label6_->setText(QString::number(n)); };

  ExcelImportResult result =
      ImportExcelSheet(services_.appDir, *SpreadsheetLink_, cmbWorksheets_->currentText().toStdString(),
                       Text1_->text().toStdString(), values_.import, progress);
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  // However the import ended, it is no longer reading.
  LblRMsg_->hide();
  Command2_->setEnabled(!values_.import.RejectedRowsText.empty());

  const std::string message = ExcelImportOutcomeMessage(result);
  // Only a completed read hides the bar and enables the diskette. The other outcomes leave the
  // diskette off and show their message.
  switch (result.outcome) {
    case ExcelImportOutcome::Completed:
      services_.boxes->Show(message, "");
      Command1_->setEnabled(true);
      ProgressBar1_->hide();
      setDisketteAvailable(true);
      break;
    case ExcelImportOutcome::ColumnsMissing: {
      services_.boxes->Show(message, kAppTitle);
      // The column mapping opens modally after the message; the sheet is not read again
      // afterwards.
      frmscldata mapping(services_, this);
      mapping.exec();
      break;
    }
    case ExcelImportOutcome::AccountInvalid:
      services_.boxes->Show(message, kAppTitle);
      Text1_->setFocus(Qt::OtherFocusReason);
      break;
    case ExcelImportOutcome::Failed:
      services_.boxes->Show(message, "");
      break;
  }
}

void frmExcelToAccess::Command2_Click() {
  // Shows the rejected rows text with notes that refer to each row by its worksheet row.
  Form1::ShowText(values_.import.RejectedRowsText,
                  RejectedRowNotes(values_.import.RejectedRows, RejectedSource::WorksheetRow), this);
}

void frmExcelToAccess::cmdMakeFloopy_Click() {
  // The diskette is made from the typed account and the row count of the last import.
  MakeDisketteFromWindow(
      {services_.appDir, Text1_->text().toStdString(), values_.import.ImportedRowCount, kAccountMessage}, *Drive1_,
      *Text1_, services_);
}

// Clearing the rejected rows in the shared values means the next window opens with Command2 off;
// the imported row count is kept.
void frmExcelToAccess::cmdCancel_Click() {
  SpreadsheetLink_.reset();
  values_.import.RejectedRowsText.clear();
  values_.import.RejectedRows.clear();
  close();
}

}  // namespace zivozo
