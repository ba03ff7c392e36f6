// The printed detail list read back from the PDF: every page's lines must be
// the page model's, each character on its column, and all of it on the paper.
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <map>

#include "TestSupport.h"
#include "diskette/DetailList.h"
#include "platform/QtDetailListPrinter.h"

namespace zivozo {
namespace {

// A3 portrait with 10 mm margins, 14-point type on 7-point columns.
constexpr double kPageWidth = 842, kPageHeight = 1191;
constexpr double kMargin = 10 / 25.4 * 72;
constexpr double kColumn = 7;

struct Word {
  double xMin, yMin, xMax, yMax;
  QString text;
};

// The words of each page with their boxes, as pdftotext finds them.
std::vector<std::vector<Word>> ReadWords(const QString& pdf) {
  QProcess process;
  process.start("pdftotext", {"-bbox", pdf, "-"});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  std::vector<std::vector<Word>> pages;
  static const QRegularExpression tag(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    auto m = it.next();
    if (m.captured(0) == "<page ") {
      pages.emplace_back();
    } else {
      pages.back().push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                              m.captured(4).toDouble(), m.captured(5)});
    }
  }
  return pages;
}

// Columns a text takes on the grid: two for a Chinese character, one otherwise.
int Columns(const QString& text) {
  int n = 0;
  for (char32_t ch : text.toUcs4()) n += ch < 0x80 ? 1 : 2;
  return n;
}

// The page's lines rebuilt from the word boxes: each word put on the line and
// column its position gives. `pitch` is the distance between lines. The page
// has at least `lineCount` lines (the last ones may be blank).
std::vector<std::string> RebuildLines(const std::vector<Word>& words, double firstLineY, double pitch,
                                      std::size_t lineCount) {
  std::map<int, std::vector<const Word*>> byLine;
  for (const Word& w : words) byLine[static_cast<int>(std::lround((w.yMin - firstLineY) / pitch))].push_back(&w);
  std::vector<std::string> lines(
      std::max(lineCount, byLine.empty() ? 0 : static_cast<std::size_t>(byLine.rbegin()->first + 1)));
  for (auto& [index, lineWords] : byLine) {
    std::sort(lineWords.begin(), lineWords.end(), [](auto* a, auto* b) { return a->xMin < b->xMin; });
    QString line;
    for (const Word* w : lineWords) {
      int column = static_cast<int>(std::lround((w->xMin - kMargin) / kColumn));
      line += QString(std::max(0, column - Columns(line)), ' ') + w->text;
    }
    lines[static_cast<std::size_t>(index)] = line.toStdString();
  }
  return lines;
}

std::string TrimRight(const std::string& s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// 41 records with the widest fields the imports store: a note number with
// Chinese characters, a 12-digit amount, 20 bytes of Chinese remarks.
std::vector<PrintedPage> WidestPages() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 41; ++i) {
    CollectionItem item{i % 2 ? "票據12345" : "A123456",
                        "1151231",
                        "00012345678901",
                        i % 3 ? "999999999999" : "000000001500",
                        "00",
                        "0040018",
                        "",
                        i % 4 ? "備註備註備註備註備註" : ""};
    lines.push_back(DetailLine(item, "00012313456784"));
    lines.emplace_back(kDetailSpacerLine);
  }
  lines.push_back(DetailRuleLine());
  lines.push_back(DetailSummaryLine(41, 27999999999991500));
  return DetailListPages(lines, "115/12/07");
}

}  // namespace

class PdfDetailListPrinterTest : public QObject {
  Q_OBJECT

 private slots:
  void pagesReadBackLineByLineOnTheirColumns() {
    test::TempDir dir;
    const auto pdf = dir / "list.pdf";
    const std::vector<PrintedPage> pages = WidestPages();
    QCOMPARE(pages.size(), std::size_t{3});

    auto result = PdfDetailListPrinter(pdf).Print(pages);
    QVERIFY2(result.ok, result.message.c_str());
    QVERIFY(result.message.find(pdf.string()) != std::string::npos);

    const auto read = ReadWords(QString::fromStdString(pdf.string()));
    QCOMPARE(read.size(), pages.size());
    // Line 1 (title) and line 3 (print date) fix the line pitch.
    const double titleY = read[0][0].yMin;
    const double pitch = (read[0][1].yMin - titleY) / 2;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      std::vector<std::string> lines = RebuildLines(read[p], titleY, pitch, pages[p].size());
      QCOMPARE(lines.size(), pages[p].size());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        QCOMPARE(QString::fromStdString(lines[i]), QString::fromStdString(TrimRight(pages[p][i])));
      }
      // Everything stands inside the margins of the sheet.
      for (const Word& w : read[p]) {
        QVERIFY2(w.xMin >= kMargin - 1 && w.xMax <= kPageWidth - kMargin, qPrintable(w.text));
        QVERIFY2(w.yMax <= kPageHeight - kMargin, qPrintable(w.text));
      }
    }
    // A full page of 7 + 41 lines leaves room below it.
    QCOMPARE(pages[1].size(), std::size_t{48});
  }

  void failureLeavesNoFile() {
    test::TempDir dir;
    auto result = PdfDetailListPrinter(dir / "missing" / "list.pdf").Print(WidestPages());
    QVERIFY(!result.ok);
    QVERIFY(!result.message.empty());
    QVERIFY(!std::filesystem::exists(dir / "missing"));
  }

  void anExistingFileThatIsNoPdfIsNotReplaced() {
    test::TempDir dir;
    test::WriteBytes(dir / "list.pdf", "BC7 records");
    auto result = PdfDetailListPrinter(dir / "list.pdf").Print(WidestPages());
    QVERIFY(!result.ok);
    QVERIFY2(result.message.find("不是 PDF 檔") != std::string::npos, result.message.c_str());
    QCOMPARE(test::ReadBytes(dir / "list.pdf"), std::string("BC7 records"));
    QVERIFY(!PdfDetailListPrinter("/dev/full").Print(WidestPages()).ok);
    QVERIFY(std::filesystem::is_character_file("/dev/full"));
  }

  void aDiskThatRunsFullIsReportedAndTheEarlierPdfKept() {
    test::TempDir dir;
    const auto mount = dir / "tmpfs";
    std::filesystem::create_directories(mount);
    if (std::system(("mount -t tmpfs -o size=8k zivozo-test " + mount.string() + " 2>/dev/null").c_str()) != 0) {
      QSKIP("no right to mount a small file system");
    }
    test::WriteBytes(mount / "list.pdf", "%PDF-1.4 earlier");
    auto result = PdfDetailListPrinter(mount / "list.pdf").Print(WidestPages());
    const std::string earlier = test::ReadBytes(mount / "list.pdf");
    const auto files = std::distance(std::filesystem::directory_iterator(mount), {});
    std::system(("umount " + mount.string()).c_str());
    QVERIFY(!result.ok);
    QVERIFY2(result.message.find("list.pdf") != std::string::npos, result.message.c_str());
    QCOMPARE(earlier, std::string("%PDF-1.4 earlier"));
    QCOMPARE(files, 1);
  }

  void withoutAPrinterTheListBecomesAPdfInTheApplicationFolder() {
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("a printer is set up here; this would print");
    test::TempDir dir;
    auto result = QtDetailListPrinter(dir.path()).Print(WidestPages());
    QVERIFY2(result.ok, result.message.c_str());
    const auto pdf = dir.path() / "dskdtl.pdf";
    QVERIFY(std::filesystem::exists(pdf));
    QVERIFY2(result.message.find(pdf.string()) != std::string::npos, result.message.c_str());
    QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
};

}  // namespace zivozo

QTEST_MAIN(zivozo::PdfDetailListPrinterTest)
#include "PdfDetailListPrinterTest.moc"
