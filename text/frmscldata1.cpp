/*
 * A dialog that edits the start and end byte positions of the seven text fields, held in fourteen
 * boxes. The boxes are filled from ReadTextPositions when the dialog is built. kTextPositionRows
 * gives each row its label and the numbers of the boxes holding its start and end. Preview reads a
 * chosen file under the positions as typed without saving them. Confirm saves through
 * SaveTextPositions and closes with accept only when the save succeeds, while Exit rejects.
 */
#include "text/frmscldata1.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/AppPaths.h"
#include "common/FileIo.h"
#include "platform/ArrowKeyNavigator.h"
#include "platform/BusyIndicator.h"
#include "platform/FileDialog.h"
#include "platform/MessageBoxes.h"
#include "platform/MingFont.h"
#include "platform/WindowPlacement.h"
#include "shell/MappingPreviewDialog.h"
#include "text/TextPositions.h"
#include "text/TextPreview.h"

namespace zivozo {
namespace {

constexpr const char* kTitle = "訊息";

// Object names of text boxes 1..14, as the window's code knows them.
constexpr const char* kBoxNames[14] = {"TEXT1", "TEXT2", "TEXT3",  "TEXT4",  "TEXT5",  "Text6",  "Text7",
                                       "Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text14"};

}  // namespace

frmscldata1::frmscldata1(const WindowServices& services, QWidget* parent) : QDialog(parent), services_(services) {
  setObjectName("frmscldata1");
  setWindowTitle("設定文字擷取位置");
  setFixedSize(TwipsToPixels(4785), TwipsToPixels(6075));
  PaintWindowBlue(this);
  setFont(MingFont());

  // This window is laid out in pixels; only the row step below goes through TwipsToPixels.
  const int labelX = 8, startX = 124, endX = 214, boxW = 80, rowH = 22;
  auto* title1 = new QLabel("資料庫欄位", this);
  title1->setObjectName("title1");
  title1->setGeometry(labelX, 8, 100, rowH);
  auto* title2a = new QLabel(kStartHeading, this);
  title2a->setObjectName("title2_0");
  title2a->setGeometry(startX, 8, boxW + 8, rowH);
  auto* title2b = new QLabel(kEndHeading, this);
  title2b->setObjectName("title2_1");
  title2b->setGeometry(endX, 8, boxW + 8, rowH);

  for (int i = 0; i < 14; ++i) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(kBoxNames[i]);
    boxes_[static_cast<size_t>(i)] = edit;
  }
  // Only boxes 1 to 5 get a length limit; the other boxes accept any length.
  box(1)->setMaxLength(2);
  box(2)->setMaxLength(2);
  box(3)->setMaxLength(2);
  box(4)->setMaxLength(3);
  box(5)->setMaxLength(3);

  // Row r sits at 36 + r × TwipsToPixels(480). A sunken line is drawn 4 pixels under each row's
  // boxes.
  for (int r = 0; r < 7; ++r) {
    const int y = 36 + r * TwipsToPixels(480);
    auto* label = new QLabel(kTextPositionRows[r].label, this);
    label->setGeometry(labelX, y, 110, rowH);
    box(kTextPositionRows[r].startItem)->setGeometry(startX, y, boxW, rowH);
    box(kTextPositionRows[r].endItem)->setGeometry(endX, y, boxW, rowH);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(labelX, y + rowH + 4, width() - 2 * labelX, 2);
  }

  // The preview stands before the two buttons of the settings: look, then confirm or leave.
  const int buttonsY = 36 + 7 * TwipsToPixels(480) + 4;
  cmdPreview_ = new QPushButton("預覽", this);
  cmdPreview_->setObjectName("cmdPreview");
  cmdPreview_->setGeometry(16, buttonsY, 88, 28);
  cmdPreview_->setToolTip("以目前輸入的位置讀取一個文字檔的前 20 行，看每行會被存入、列為錯誤或略過（不儲存設定）");
  Cmdsure_ = new QPushButton("確定", this);
  Cmdsure_->setObjectName("Cmdsure");
  Cmdsure_->setGeometry(116, buttonsY, 88, 28);
  Cmdcancel_ = new QPushButton("離開", this);
  Cmdcancel_->setObjectName("Cmdcancel");
  Cmdcancel_->setGeometry(216, buttonsY, 88, 28);

  auto* frame = new QGroupBox("說明", this);
  frame->setObjectName("Frame1");
  // The box begins at buttonsY + 36 and is height − buttonsY − 44 tall, so it ends at height − 8,
  // matching the 8-pixel side margins.
  frame->setGeometry(labelX, buttonsY + 36, width() - 2 * labelX, height() - buttonsY - 44);
  auto* help = new QLabel(
      "請輸入各欄位資料在文字檔每一行中的起始位置與結束位置（以位元組計，中文字佔 2 位元組，第一個位元組為 1）。"
      "結束位置＝起始位置＋欄位長度。付款人帳號長度需為 14，付款行代號長度需為 7；「角分」與「備註」可空白。",
      frame);
  help->setObjectName("Label1");
  help->setWordWrap(true);
  help->setGeometry(8, 20, frame->width() - 16, frame->height() - 26);

  // Tab order: the required pairs row by row, the buttons, the remark, and the preview last.
  QWidget* order[] = {box(1),  box(4),  box(2),  box(5),   box(3),     box(6),  box(7),  box(8),     box(9),
                      box(10), box(11), box(12), Cmdsure_, Cmdcancel_, box(13), box(14), cmdPreview_};
  // Seventeen widgets give sixteen setTabOrder calls.
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  // Arrow keys: Left/Up and Right/Down move the focus as in this table.
  auto* arrows = new ArrowKeyNavigator(this);
  arrows->add(box(1), Cmdsure_, box(4));
  arrows->add(box(4), box(1), box(2));
  arrows->add(box(2), box(4), box(5));
  arrows->add(box(5), box(2), box(3));
  arrows->add(box(3), box(5), box(6));
  // Box 6 steps back to box 3, which ends the required pairs; boxes 7 to 11 step to their
  // neighbours, and box 11 leads on to box 12.
  for (int n = 6; n <= 11; ++n) arrows->add(box(n), n == 6 ? box(3) : box(n - 1), box(n + 1));
  arrows->add(box(12), box(11), Cmdsure_);
  arrows->add(box(13), box(10), box(12));
  arrows->add(box(14), box(11), Cmdsure_);
  arrows->add(Cmdsure_, box(12), Cmdcancel_, true);
  arrows->add(Cmdcancel_, box(12), box(1), true);

  TextFieldPositions items = ReadTextPositions(services_.appDir);
  // The positions are indexed from 0, so box n shows items[n − 1].
  for (int n = 1; n <= 14; ++n) box(n)->setText(QString::fromStdString(items[static_cast<size_t>(n - 1)]));

  connect(cmdPreview_, &QPushButton::clicked, this, &frmscldata1::cmdPreview_Click);
  connect(Cmdsure_, &QPushButton::clicked, this, &frmscldata1::Cmdsure_Click);
  connect(Cmdcancel_, &QPushButton::clicked, this, &QDialog::reject);
  PlaceWindow(this, true);
}

TextFieldPositions frmscldata1::typedPositions() const {
  TextFieldPositions items;
  // The raw text of each box is collected unchecked; whether it is acceptable is decided by the
  // save or the preview.
  for (int n = 1; n <= 14; ++n) items[static_cast<size_t>(n - 1)] = box(n)->text().toStdString();
  return items;
}

void frmscldata1::cmdPreview_Click() {
  // The positions are taken before the file dialog opens, so the preview uses what was typed when
  // the button was pressed.
  const TextFieldPositions typed = typedPositions();
  std::optional<ChosenFile> chosen =
      services_.files->OpenFile("開啟檔案", "所有檔案(*.*)|*.*", AppPaths{services_.appDir}.transferDir());
  if (!chosen) return;  // a cancel shows nothing
  MappingPreview preview;
  // The lambda fills preview by reference while the busy indicator shows.
  RunWhileBusy(this, "讀取中，請稍候…", [&] { preview = PreviewTextFile(typed, PathFromUtf8(chosen->fullPath)); });
  MappingPreviewDialog dialog(chosen->fullPath, RejectedSource::TextLine, this);
  dialog.showPreview(preview);
  dialog.exec();
}

void frmscldata1::Cmdsure_Click() {
  const TextFieldPositions items = typedPositions();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  const SavePositionsResult result = SaveTextPositions(services_.appDir, items);
  // The cursor is restored before any message box appears.
  QApplication::restoreOverrideCursor();
  switch (result.outcome) {
    case SavePositionsOutcome::Refused:
      // Refused and Failed both leave the dialog open so the positions can be corrected and
      // confirmed again.
      services_.boxes->Show(kPositionsRefusedText, kTitle);
      break;
    case SavePositionsOutcome::Failed:
      services_.boxes->Show("設定更改失敗 !" + result.description, "錯誤警告");
      break;
    case SavePositionsOutcome::Saved:
      services_.boxes->Show("設定完成 !", kTitle);
      accept();
      break;
  }
}

}  // namespace zivozo
