#include "excel/frmscldata.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "excel/ExcelColumns.h"
#include "excel/ExcelPreview.h"
#include "excel/Workbook.h"
#include "excel/WorkbookOpening.h"
#include "platform/ArrowKeyNavigator.h"
#include "platform/FileDialog.h"
#include "platform/MessageBoxes.h"
#include "platform/MingFont.h"
#include "platform/WindowPlacement.h"
#include "shell/MappingPreviewDialog.h"

namespace zivozo {
namespace {

constexpr const char* kTitle = "訊息";

// Object names of the label and the box of each item 1..7, top to bottom; the
// labels' texts are kExcelFieldLabels.
constexpr const char* kLabelNames[7] = {"Label2", "Label3", "Label8", "Label4", "Label5", "Label6_0", "Label6_1"};
constexpr const char* kBoxNames[7] = {"TEXT1", "TEXT2", "TEXT3", "Text4", "Text5", "Text6", "Text7"};

constexpr const char* kHelpText =
    "設定EXCEL欄位對應，例如票到期日在EXCEL資料內是第1欄位或第A欄位，那就在到期日的輸入框輸入1或輸入A，"
    "其餘也是依此對應，角分欄位不填的話可空白";

}  // namespace

frmscldata::frmscldata(const WindowServices& services, QWidget* parent) : QDialog(parent), services_(services) {
  setObjectName("frmscldata");
  setWindowTitle("EXCEL欄位對照表");
  setFixedSize(TwipsToPixels(4785), TwipsToPixels(6045));
  PaintWindowBlue(this);
  setFont(MingFont(12));

  const int labelX = 12, boxX = 172, boxW = 120, rowH = 24, rowStep = TwipsToPixels(480);
  auto* title1 = new QLabel("資料庫欄位", this);
  title1->setObjectName("title1");
  title1->setGeometry(labelX, 8, 140, rowH);
  auto* title2 = new QLabel(kExcelColumnHeading, this);
  title2->setObjectName("title2");
  title2->setGeometry(boxX, 8, boxW, rowH);

  for (int r = 0; r < 7; ++r) {
    const int y = 40 + r * rowStep;
    auto* label = new QLabel(kExcelFieldLabels[r], this);
    label->setObjectName(kLabelNames[r]);
    label->setGeometry(labelX, y, 140, rowH);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(kBoxNames[r]);
    edit->setGeometry(boxX, y, boxW, rowH);
    boxes_[static_cast<size_t>(r)] = edit;
  }

  // The preview stands before the two buttons of the settings: look, then confirm or leave.
  const int buttonsY = 40 + 7 * rowStep;
  cmdPreview_ = new QPushButton("預覽", this);
  cmdPreview_->setObjectName("cmdPreview");
  cmdPreview_->setGeometry(16, buttonsY, 88, 30);
  cmdPreview_->setToolTip("以目前輸入的欄位讀取一個活頁簿的前 20 列，看每列會被存入、列為錯誤或略過（不儲存設定）");
  Cmdsure_ = new QPushButton("確定", this);
  Cmdsure_->setObjectName("Cmdsure");
  Cmdsure_->setGeometry(116, buttonsY, 88, 30);
  Cmdcancel_ = new QPushButton("離開", this);
  Cmdcancel_->setObjectName("Cmdcancel");
  Cmdcancel_->setGeometry(216, buttonsY, 88, 30);

  auto* frame = new QGroupBox("說明", this);
  frame->setObjectName("Frame1");
  frame->setGeometry(labelX - 4, buttonsY + 36, width() - 2 * (labelX - 4), height() - buttonsY - 44);
  auto* help = new QLabel(kHelpText, frame);
  help->setObjectName("Label1");
  // The help text is long for the frame: it is set smaller than the labels.
  help->setFont(MingFont(9));
  help->setWordWrap(true);
  help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  help->setGeometry(8, 24, frame->width() - 16, frame->height() - 28);

  // Tab order: the six columns, the buttons, the remark, and the preview last.
  QWidget* order[] = {box(1), box(2), box(3), box(4), box(5), box(6), Cmdsure_, Cmdcancel_, box(7), cmdPreview_};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  // Arrow keys: the Text7 row is reached only by Tab or the mouse; from it
  // Left/Up goes back to Text5.
  auto* arrows = new ArrowKeyNavigator(this);
  arrows->add(box(1), Cmdsure_, box(2));
  for (int n = 2; n <= 5; ++n) arrows->add(box(n), box(n - 1), box(n + 1));
  arrows->add(box(6), box(5), Cmdsure_);
  arrows->add(box(7), box(5), Cmdsure_);
  arrows->add(Cmdsure_, box(6), Cmdcancel_, true);
  arrows->add(Cmdcancel_, box(6), box(1), true);

  const ExcelFieldColumns items = ReadExcelColumns(services_.appDir);
  for (int n = 1; n <= 7; ++n) box(n)->setText(QString::fromStdString(items[static_cast<size_t>(n - 1)]));
  // TEXT1..TEXT3 take 2 characters as typed; a longer value from the file is
  // still shown whole (a line edit would cut it to its limit).
  for (int n = 1; n <= 3; ++n) box(n)->setMaxLength(std::max<int>(2, static_cast<int>(box(n)->text().size())));

  connect(cmdPreview_, &QPushButton::clicked, this, &frmscldata::cmdPreview_Click);
  connect(Cmdsure_, &QPushButton::clicked, this, &frmscldata::Cmdsure_Click);
  connect(Cmdcancel_, &QPushButton::clicked, this, &QDialog::reject);
  PlaceWindow(this, true);
}

ExcelFieldColumns frmscldata::typedColumns() const {
  ExcelFieldColumns items;
  for (int n = 1; n <= 7; ++n) items[static_cast<size_t>(n - 1)] = box(n)->text().toStdString();
  return items;
}

void frmscldata::cmdPreview_Click() {
  const ExcelFieldColumns typed = typedColumns();
  std::optional<ChosenFile> chosen = services_.files->OpenFile("選擇 Excel 檔案", "Excel|*", services_.appDir);
  if (!chosen) return;  // a cancel shows nothing
  std::optional<OpenedWorkbook> opened =
      OpenWorkbookWhileBusy(this, OpenWorkbook, chosen->fullPath, *services_.boxes, kTitle);
  if (!opened) return;
  const Workbook& workbook = *opened->workbook;
  MappingPreviewDialog preview(chosen->fullPath, RejectedSource::WorksheetRow, this);
  preview.setSheets(opened->sheetNames,
                    [&](const std::string& sheet) { return PreviewExcelSheet(typed, workbook, sheet); });
  preview.exec();
}

void frmscldata::Cmdsure_Click() {
  const ExcelFieldColumns items = typedColumns();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  const SaveColumnsResult result = SaveExcelColumns(services_.appDir, items);
  QApplication::restoreOverrideCursor();
  switch (result.outcome) {
    case SaveColumnsOutcome::Refused:
      services_.boxes->Show(kColumnsRefusedText, kTitle);
      break;
    case SaveColumnsOutcome::Failed:
      services_.boxes->Show("設定更改失敗 !" + result.description, "錯誤警告");
      break;
    case SaveColumnsOutcome::Saved:
      services_.boxes->Show("設定完成 !", kTitle);
      accept();
      break;
  }
}

}  // namespace zivozo
