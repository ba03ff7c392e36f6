/*
 * A read-only preview of what an import would do: one table row per source row with its result,
 * reason and fields, coloured by result, under a notice that sums the preview up. For a workbook,
 * setSheets supplies the sheet names and a callback. Choosing a sheet runs the callback under a
 * busy indicator and hands its MappingPreview to showPreview, which rebuilds the notice and the
 * table. Without setSheets the sheet choice stays hidden and no callback is stored.
 */
#include "shell/MappingPreviewDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/BusyIndicator.h"
#include "platform/MingFont.h"

namespace zivozo {
namespace {

// The table's columns: the row, what the import does with it, why, then the fields.
enum Column { kRow, kClass, kReason, kNote, kDue, kPayer, kAmount, kCents, kBank, kRemark, kColumnCount };

// Stops, and any value outside the four cases, falls out of the switch into the strong red.
QColor ClassColour(PreviewClass kind) {
  switch (kind) {
    case PreviewClass::Stored:
      return {222, 245, 222};
    case PreviewClass::Rejected:
      return {255, 224, 224};
    case PreviewClass::Skipped:
      return {236, 236, 236};
    case PreviewClass::Stops:
      break;
  }
  return {255, 176, 176};
}

// A message on one line of a table cell.
QString OneLine(const std::string& text) {
  // CR is dropped and LF becomes a space, so each CR LF pair turns into a single space.
  QString line = QString::fromStdString(text);
  line.replace(QLatin1String("\r"), QString());
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

}  // namespace

MappingPreviewDialog::MappingPreviewDialog(const std::string& file, RejectedSource source, QWidget* parent)
    : QDialog(parent), source_(source) {
  setObjectName("MappingPreview");
  setWindowTitle("預覽");
  setFont(MingFont(11));
  resize(980, 560);

  auto* fileLabel = new QLabel("檔案：" + QString::fromStdString(file), this);
  fileLabel->setObjectName("lblFile");
  fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // The worksheet choice shows only for a workbook.
  sheetLabel_ = new QLabel("工作表：", this);
  sheets_ = new QComboBox(this);
  sheets_->setObjectName("cmbSheets");
  auto* sheetRow = new QHBoxLayout;
  sheetRow->addWidget(sheetLabel_);
  sheetRow->addWidget(sheets_, 1);
  sheetLabel_->hide();
  sheets_->hide();
  // setSheets blocks this signal while it refills the list and then calls sheetChosen itself once.
  connect(sheets_, &QComboBox::currentIndexChanged, this, &MappingPreviewDialog::sheetChosen);

  notice_ = new QLabel(this);
  notice_->setObjectName("lblNotice");
  notice_->setWordWrap(true);

  table_ = new QTableWidget(0, kColumnCount, this);
  table_->setObjectName("tblPreview");
  // Worksheet rows are headed 列 and all others 行; showPreview makes the same choice for its
  // notice.
  const QString rowWord = source_ == RejectedSource::WorksheetRow ? "列" : "行";
  table_->setHorizontalHeaderLabels(
      {rowWord, "結果", "原因", "票據號碼", "到期日", "付款人帳號", "金額", "角分", "付款行代號", "備註"});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The last column, the remark, stretches to fill the rest of the table's width.
  table_->horizontalHeader()->setStretchLastSection(true);

  close_ = new QPushButton("關閉", this);
  close_->setObjectName("cmdClose");
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileLabel);
  layout->addLayout(sheetRow);
  layout->addWidget(notice_);
  layout->addWidget(table_, 1);
  layout->addWidget(close_, 0, Qt::AlignHCenter);
}

void MappingPreviewDialog::setSheets(const std::vector<std::string>& names, SheetPreview preview) {
  // The callback is stored before the list is filled, because the sheetChosen call at the end uses
  // it.
  sheetPreview_ = std::move(preview);
  sheetLabel_->show();
  sheets_->show();
  // The blocker keeps clear and addItem from triggering sheetChosen on each change. The single
  // explicit call afterwards previews the first sheet, or shows an empty preview when there are no
  // names.
  const QSignalBlocker quiet(sheets_);
  sheets_->clear();
  for (const std::string& name : names) sheets_->addItem(QString::fromStdString(name));
  sheets_->setCurrentIndex(names.empty() ? -1 : 0);
  sheetChosen(sheets_->currentIndex());
}

void MappingPreviewDialog::sheetChosen(int index) {
  // With no callback or no sheet selected, an empty preview is shown and nothing is read.
  if (!sheetPreview_ || index < 0) {
    showPreview({});
    return;
  }
  const std::string sheet = sheets_->itemText(index).toStdString();
  MappingPreview preview;
  // The callback runs while the busy indicator shows; preview is captured by reference and is read
  // only after RunWhileBusy returns.
  RunWhileBusy(this, "讀取中，請稍候…", [&] { preview = sheetPreview_(sheet); });
  showPreview(preview);
}

void MappingPreviewDialog::showPreview(const MappingPreview& preview) {
  const QString rowWord = source_ == RejectedSource::WorksheetRow ? "列" : "行";
  QStringList lines;
  // Rows gives the count of shown rows against the file's total. SettingsMissing and Failed both
  // say the import stops before its first row and append the description on one line.
  switch (preview.outcome) {
    case PreviewOutcome::Rows:
      lines << QString("依畫面上目前的設定（尚未儲存）顯示前 %1 %2（檔案共 %3 %2）；沒有匯入或儲存任何資料。")
                   .arg(static_cast<qlonglong>(preview.rows.size()))
                   .arg(rowWord)
                   .arg(preview.sourceRows);
      break;
    case PreviewOutcome::SettingsMissing:
    case PreviewOutcome::Failed:
      lines << "匯入會在讀取任何一" + rowWord + "之前中止：" + OneLine(preview.description);
      break;
  }
  // The message of a row the import stops at is long for its cell: it stands here whole.
  if (!preview.rows.empty() && preview.rows.back().kind == PreviewClass::Stops) {
    lines << QString("匯入會在第 %1 %2中止：").arg(preview.rows.back().sourceRow).arg(rowWord) +
                 OneLine(preview.rows.back().reason);
  }
  // A non-empty refusal adds a warning that pressing OK will not save the settings on screen.
  if (!preview.refusal.empty()) lines << "注意：按「確定」不會儲存這些設定：" + OneLine(preview.refusal);
  notice_->setText(lines.join(QLatin1Char('\n')));

  // Setting the row count first gives setItem a place for every cell; cells left from an earlier
  // preview are replaced or dropped with their rows.
  table_->setRowCount(static_cast<int>(preview.rows.size()));
  for (int r = 0; r < table_->rowCount(); ++r) {
    const PreviewRow& row = preview.rows[static_cast<std::size_t>(r)];
    const CollectionItem& item = row.item;
    // When there is a warning, it replaces the reason, prefixed with 注意, and its cell is drawn in
    // dark red further down.
    const std::string reason = row.warning.empty() ? row.reason : "注意 " + row.warning;
    // The texts follow the Column order, so texts[c] lands in column c; a1 to a6 and a18 fill the
    // note through remark columns.
    const std::string texts[kColumnCount] = {std::to_string(row.sourceRow),
                                             PreviewClassText(row.kind),
                                             reason,
                                             item.a1,
                                             item.a2,
                                             item.a3,
                                             item.a4,
                                             item.a5,
                                             item.a6,
                                             item.a18};
    for (int c = 0; c < kColumnCount; ++c) {
      // Every cell, the reason included, is flattened to one line; the reason's tooltip keeps its
      // original line breaks.
      auto* cell = new QTableWidgetItem(OneLine(texts[c]));
      cell->setBackground(ClassColour(row.kind));
      if (c == kReason) cell->setToolTip(QString::fromStdString(reason));
      if (c == kReason && !row.warning.empty()) cell->setForeground(QColor(176, 0, 0));
      table_->setItem(r, c, cell);
    }
  }
  table_->resizeColumnsToContents();
  // A long reason keeps the fields in sight; the whole of it shows as the cell's tooltip.
  constexpr int kWidestReason = 280;
  // Columns are first sized to their contents, and then only the reason column is capped at 280
  // pixels.
  if (table_->columnWidth(kReason) > kWidestReason) table_->setColumnWidth(kReason, kWidestReason);
}

}  // namespace zivozo
