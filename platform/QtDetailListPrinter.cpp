#include "platform/QtDetailListPrinter.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "common/AppPaths.h"
#include "common/AppTitle.h"
#include "common/FileIo.h"
#include "common/OutputFiles.h"
#include "common/SystemError.h"
#include "platform/FileReplace.h"

namespace zivozo {

void PrepareRenderingWithoutScreen() {
#ifndef _WIN32
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path runtime = fs::temp_directory_path(ec) / ("zivozo-runtime-" + std::to_string(::getuid()));
    fs::create_directories(runtime, ec);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (!ec) qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(PathToUtf8(runtime)));
  }
#endif
}
namespace fs = std::filesystem;
namespace {

// What a page must hold: 7 heading lines and 41 body lines, at least 100
// columns wide (the widest detail line takes about 100 with its 5 blanks).
constexpr int kLinesPerPage = 7 + 41;
constexpr int kMinColumns = 100;

const char* const kDocumentTitle = "應收票據作業託收磁片資料明細表";

QPageLayout DetailListLayout() {
  return QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter);
}

QFont DetailListFont() {
  // 細明體 goes by its English name on some systems; the Ming face of
  // fonts-arphic-uming stands in where neither is installed.
  QString family = QStringLiteral("AR PL UMing TW");
  for (const QString& candidate : {QStringLiteral("細明體"), QStringLiteral("MingLiU")}) {
    if (QFontDatabase::hasFamily(candidate)) {
      family = candidate;
      break;
    }
  }
  QFont font(family);
  font.setPointSizeF(14);
  font.setFixedPitch(true);
  font.setKerning(false);
  return font;
}

QString ToQString(const std::string& utf8) { return QString::fromStdString(utf8); }

// The grid on which the characters stand: the width of a half-width column
// (half the advance of a Chinese character) and the distance between lines,
// both in the device's units.
struct Grid {
  double column = 0;
  double line = 0;
  double ascent = 0;
};

Grid GridFor(const QFont& font, QPaintDevice& device) {
  QFontMetricsF metrics(font, &device);
  return {metrics.horizontalAdvance(QChar(0x4E00)) / 2.0, metrics.lineSpacing(), metrics.ascent()};
}

// Draws one line character by character on the grid, so that every
// character keeps its column whatever the face's own advances are.
void DrawLine(QPainter& painter, const Grid& grid, const std::string& line, double baseline) {
  int column = 0;
  for (char32_t ch : ToQString(line).toUcs4()) {
    if (ch != U' ') painter.drawText(QPointF(column * grid.column, baseline), QString::fromUcs4(&ch, 1));
    column += ch < 0x80 ? 1 : 2;
  }
}

// Paints the pages on the device, whose page layout is already set.
// `where` names the printer or file in a failure.
DetailListPrinter::Result PaintPages(QPagedPaintDevice& device, const std::vector<PrintedPage>& pages,
                                     const std::string& where) {
  const QFont font = DetailListFont();
  const Grid grid = GridFor(font, device);
  // The device's size is that of the area inside the margins, where the
  // painter's origin lies.
  if (std::floor(device.width() / grid.column) < kMinColumns ||
      std::floor(device.height() / grid.line) < kLinesPerPage) {
    return {false, "紙張放不下每頁 " + std::to_string(kLinesPerPage) + " 行、每行 " + std::to_string(kMinColumns) +
                       " 欄的明細表：" + where};
  }
  QPainter painter;
  if (!painter.begin(&device)) return {false, "無法開始列印：" + where};
  painter.setFont(font);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0 && !device.newPage()) {
      painter.end();
      return {false, "無法換頁：" + where};
    }
    double baseline = grid.ascent;
    for (const std::string& line : pages[p]) {
      DrawLine(painter, grid, line, baseline);
      baseline += grid.line;
    }
  }
  if (!painter.end()) return {false, "列印未能完成：" + where};
  return {true, {}};
}

}  // namespace

PdfDetailListPrinter::PdfDetailListPrinter(fs::path pdfPath) : pdfPath_(std::move(pdfPath)) {}

DetailListPrinter::Result PdfDetailListPrinter::Print(const std::vector<PrintedPage>& pages) {
  const std::string where = PathToUtf8(pdfPath_);
  if (std::string refusal = RefusalOfPdfTarget(pdfPath_); !refusal.empty()) return {false, refusal};
  // Written under a temporary name beside the target and renamed over it only
  // when the painter ended without error and the closed file is a whole PDF,
  // so a failure (a full disk among them) leaves an earlier file as it was.
  const std::string name = PathToUtf8(pdfPath_.filename());
  RemoveLeftoverTemporaryFiles(pdfPath_.parent_path().empty() ? fs::path(".") : pdfPath_.parent_path(), {name});
  const fs::path partial = TemporaryNameBeside(pdfPath_);
  Result result;
  {
    QPdfWriter writer(ToQString(PathToUtf8(partial)));
    writer.setPageLayout(DetailListLayout());
    writer.setTitle(ToQString(kDocumentTitle));
    writer.setCreator(ToQString(kAppTitle));
    result = PaintPages(writer, pages, where);
  }
  if (result.ok && !IsWholePdfFile(partial)) {
    result = {false, "PDF 檔未能完整寫入（磁碟空間可能不足）：" + where};
  }
  std::error_code ec;
  if (result.ok) {
    if (std::string refusal = RefusalOfPdfTarget(pdfPath_); !refusal.empty()) {
      result = {false, refusal};
    } else {
      RenameOver(partial, pdfPath_, ec);
      if (ec) result = {false, "無法寫入 PDF 檔「" + where + "」：" + SystemErrorText(ec)};
    }
  }
  if (!result.ok) {
    std::error_code ignore;
    fs::remove(partial, ignore);
    return result;
  }
  return {true, "磁片明細報表已存成 PDF 檔：" + where};
}

QtDetailListPrinter::QtDetailListPrinter(fs::path appDir) : appDir_(std::move(appDir)) {}

DetailListPrinter::Result QtDetailListPrinter::Print(const std::vector<PrintedPage>& pages) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    Result result = PdfDetailListPrinter(appDir_ / "dskdtl.pdf").Print(pages);
    if (result.ok) result.message = "未設定印表機。" + result.message;
    return result;
  }
  const std::string where = "印表機「" + info.printerName().toStdString() + "」";
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(ToQString(kDocumentTitle));
  if (!printer.setPageLayout(DetailListLayout())) return {false, where + "不支援 A3 直印紙張"};
  Result result = PaintPages(printer, pages, where);
  if (result.ok && printer.printerState() == QPrinter::Error) return {false, "列印失敗：" + where};
  return result;
}

}  // namespace zivozo
