// The same sheet of notes saved as .xlsx, .xls and .ods: a heading row and
// 32,766 notes of seven columns (a note number, a date, a payer account, an
// amount with decimals, the 角分, the bank code as a number, a Chinese remark),
// written as each format's writers write it (texts in the shared strings of
// .xlsx and .xls). Read: the workbook opened, the sheet loaded and every cell
// turned into text. Import: the workbook opened and the sheet imported into the
// store, as "讀入檔案" does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Cp950.h"
#include "excel/ExcelImport.h"
#include "excel/Workbook.h"
#include "shell/AppFolder.h"
#include "tests/excel/OdsParts.h"
#include "tests/excel/XlsParts.h"
#include "tests/excel/XlsxParts.h"

namespace {

constexpr int kNotes = 32766;
constexpr int kColumns = 7;
constexpr const char* kSheet = "票據";
// Indexed by state.range(0), which DenseRange(0, 2) runs over; the order fixes which argument
// means which format.
const char* const kFormats[] = {"xlsx", "xls", "ods"};

// One cell: a text, or a number shown as a date or as a number.
struct Value {
  std::string text;
  double number = 0;
  bool isDate = false;
};

std::vector<std::vector<Value>> Rows() {
  std::vector<std::vector<Value>> rows;
  // One heading row plus kNotes notes, 32,767 rows in all; this is why the sheet's last row is
  // checked against kNotes + 1.
  rows.push_back({{"票據號碼"}, {"到期日"}, {"付款人帳號"}, {"金額"}, {"角分"}, {"付款行代號"}, {"備註"}});
  for (int i = 1; i <= kNotes; ++i) {
    // Row i has a date serial of 40666 + i % 365 and an amount of 1000 + i + 0.5, e.g. 1001.5 for
    // i = 1.
    rows.push_back({{"AB-" + std::to_string(1000000 + i)},
                    {"", 40666.0 + i % 365, true},
                    {"123-45678-901234"},
                    {"", 1000 + i + 0.5},
                    {"", 50},
                    {"", 40018},
                    {"第" + std::to_string(i) + "筆託收票據"}});
  }
  return rows;
}

// The date of a serial day number of the 1900 date system (after its 29 February).
std::string IsoDate(double serial) {
  using namespace std::chrono;
  // Counting from 1899-12-30 matches the 1900 date system only for serials past its 29 February.
  // The cast truncates any fraction of a day.
  year_month_day date(sys_days(1899y / 12 / 30) + days(static_cast<int>(serial)));
  char text[16];
  // "YYYY-MM-DD" takes 10 characters plus the terminator, well inside 16.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

// Only single letters are formed: c runs from 0 to 6 here, giving A to G.
std::string Column(int c) { return std::string(1, static_cast<char>('A' + c)); }

void WriteXlsx(const std::filesystem::path& path, const std::vector<std::vector<Value>>& rows) {
  std::vector<std::string> strings;
  std::string data = "<sheetData>";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string n = std::to_string(r + 1);
    data += "<row r=\"" + n + "\">";
    for (int c = 0; c < kColumns; ++c) {
      const Value& v = rows[r][static_cast<std::size_t>(c)];
      std::string ref = Column(c) + n;
      if (!v.text.empty()) {
        // A text repeated on every row, such as the payer account, still gets its own shared
        // string entry each time.
        strings.push_back("<t>" + v.text + "</t>");
        data += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(strings.size() - 1) + "</v></c>";
      } else {
        // std::to_string of a double writes six decimals, e.g. "50.000000" for the 角分 column.
        data += "<c r=\"" + ref + "\"" + (v.isDate ? " s=\"1\"" : "") + "><v>" + std::to_string(v.number) + "</v></c>";
      }
    }
    data += "</row>";
  }
  zivozo::test::WriteZip(
      path, zivozo::test::HandMadeXlsx({{kSheet, data + "</sheetData>"}}, strings,
                                       "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"));
}

void WriteXls(const std::filesystem::path& path, const std::vector<std::vector<Value>>& rows) {
  namespace xls = zivozo::test::xls;
  std::vector<xls::SstString> strings;
  std::string cells;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const Value& v = rows[r][static_cast<std::size_t>(c)];
      // BIFF rows and columns count from zero, whereas the .xlsx references above count from one
      // (r + 1).
      auto row = static_cast<unsigned>(r), column = static_cast<unsigned>(c);
      if (!v.text.empty()) {
        strings.emplace_back(v.text);
        cells += xls::LabelSst(row, column, static_cast<std::uint32_t>(strings.size() - 1));
      } else {
        cells += xls::Number(row, column, v.number, v.isDate ? 1 : 0);
      }
    }
  }
  // The order of Xf(0) and Xf(14) fixes the indices 0 and 1 that the Number cells use.
  std::ofstream(path, std::ios::binary) << xls::Xls8({{kSheet, cells}}, xls::Xf(0) + xls::Xf(14) + xls::Sst(strings));
}

void WriteOds(const std::filesystem::path& path, const std::vector<std::vector<Value>>& rows) {
  using zivozo::test::OdsCell;
  std::string table;
  for (const auto& row : rows) {
    std::string cells;
    for (const Value& v : row) {
      if (!v.text.empty()) {
        cells += zivozo::test::OdsString("<text:p>" + v.text + "</text:p>");
      } else if (v.isDate) {
        // .ods keeps dates as ISO text in office:date-value rather than as serials, hence the
        // conversion through IsoDate.
        cells += OdsCell("office:value-type=\"date\" office:date-value=\"" + IsoDate(v.number) + "\"");
      } else {
        cells += zivozo::test::OdsFloat(std::to_string(v.number));
      }
    }
    table += zivozo::test::OdsRow(cells);
  }
  // LibreOffice writes the rest of the sheet as repeated empty rows and cells.
  table += zivozo::test::OdsRow(OdsCell("table:number-columns-repeated=\"16384\""),
                                "table:number-rows-repeated=\"" + std::to_string(1048576 - rows.size()) + "\"");
  zivozo::test::WriteZip(path, zivozo::test::HandMadeOds({{kSheet, table}}));
}

struct Scratch {
  Scratch() {
    dir = std::filesystem::temp_directory_path() / ("zivozo-formats-bench-" + std::to_string(std::random_device{}()));
    zivozo::LayOutApplicationFolder(dir);
    // The mapping ties the seven fields to columns A to G, written in code page 950 as the import
    // reads it.
    std::ofstream(dir / "scldata.ini", std::ios::binary) << zivozo::cp950::Encode(
        "[LDB]\r\n項目1 = A\r\n項目2 = B\r\n項目3 = C\r\n項目4 = D\r\n項目5 = E\r\n"
        "項目6 = F\r\n項目7 = G\r\n\r\n");
    // Built once and written in all three formats, so the three files hold the same cells.
    auto rows = Rows();
    WriteXlsx(dir / "notes.xlsx", rows);
    WriteXls(dir / "notes.xls", rows);
    WriteOds(dir / "notes.ods", rows);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

// Built at the first call, before any timed loop, and removed at program exit.
const Scratch& Fixture() {
  static Scratch scratch;
  return scratch;
}

void BM_ReadSheet(benchmark::State& state) {
  const std::string format = kFormats[state.range(0)];
  state.SetLabel(format);
  const auto path = Fixture().dir / ("notes." + format);
  for (auto _ : state) {
    auto sheet = zivozo::OpenWorkbook(path)->LoadSheet(kSheet);
    // The heading row is counted here, hence kNotes + 1.
    if (sheet->LastRow() != kNotes + 1) state.SkipWithError("wrong last row");
    std::size_t length = 0;
    for (std::int64_t r = 1; r <= sheet->LastRow(); ++r) {
      for (std::int64_t c = 1; c <= kColumns; ++c) length += zivozo::CellText(sheet->Cell(r, c), r, c).size();
    }
    benchmark::DoNotOptimize(length);
  }
  // Items count every row, heading included; BM_OpenAndImport counts notes only.
  state.SetItemsProcessed(state.iterations() * (kNotes + 1));
}
BENCHMARK(BM_ReadSheet)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_OpenAndImport(benchmark::State& state) {
  const std::string format = kFormats[state.range(0)];
  state.SetLabel(format);
  const auto& fixture = Fixture();
  for (auto _ : state) {
    zivozo::ExcelImportState imported;
    auto book = zivozo::OpenWorkbook(fixture.dir / ("notes." + format));
    // Each iteration opens the file anew and imports into the fixture's own folder and store, so
    // every run repeats the import against the same folder.
    auto result = zivozo::ImportExcelSheet(fixture.dir, *book, kSheet, "12345678903", imported);
    if (result.outcome != zivozo::ExcelImportOutcome::Completed || imported.ImportedRowCount != kNotes + 1)
      state.SkipWithError(("import did not complete: " + zivozo::ExcelImportOutcomeMessage(result)).c_str());
  }
  state.SetItemsProcessed(state.iterations() * kNotes);
}
// Fixed at three iterations per format, since each one is a full import into the store.
BENCHMARK(BM_OpenAndImport)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
