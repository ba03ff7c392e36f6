// The workbook reader on a sheet as large as an import takes: 32,766 rows of
// seven columns (texts in the shared strings, a dated column, numbers), opened
// and loaded, and every cell then read as the import reads it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "excel/Workbook.h"
#include "tests/excel/XlsxParts.h"

namespace {

// The sheet has no heading row, so its last row is expected to be exactly kRows.
constexpr int kRows = 32766;
constexpr int kColumns = 7;

struct ScratchWorkbook {
  ScratchWorkbook() {
    dir = std::filesystem::temp_directory_path() / ("zivozo-workbook-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    // Shared strings 0 and 1 are fixed; every G cell points at 0 and every F cell at 1. Each row
    // then appends its own number text, so right after the push_back the index strings.size() - 1
    // is that row's. For row 5 that is 2 + 5 - 1 = 6.
    std::vector<std::string> strings = {"<t>台北市　分行</t>", "<t>0040012</t>"};
    std::string rows;
    for (int r = 1; r <= kRows; ++r) {
      std::string n = std::to_string(r);
      strings.push_back("<t>" + std::to_string(1000000 + r) + "</t>");
      // Row r gets A as its shared string, B as serial 40000 + r % 3000 with style 1, C as
      // 12345678900000 + r, D as r.75 and E as r % 100.
      rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + std::to_string(strings.size() - 1) +
              "</v></c><c r=\"B" + n + "\" s=\"1\"><v>" + std::to_string(40000 + r % 3000) + "</v></c><c r=\"C" + n +
              "\"><v>" + std::to_string(12345678900000LL + r) + "</v></c><c r=\"D" + n + "\"><v>" + std::to_string(r) +
              ".75</v></c><c r=\"E" + n + "\"><v>" + std::to_string(r % 100) + "</v></c><c r=\"F" + n +
              "\" t=\"s\"><v>1</v></c><c r=\"G" + n + "\" t=\"s\"><v>0</v></c></row>";
    }
    path = dir / "notes.xlsx";
    // Style index 1 is the second xf, number format 14, the built-in date format; it is what marks
    // column B as dated.
    zivozo::test::WriteZip(
        path, zivozo::test::HandMadeXlsx({{"Notes", "<sheetData>" + rows + "</sheetData>"}}, strings,
                                         "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"));
  }
  // The error_code overload keeps the destructor from throwing when it runs at static destruction.
  ~ScratchWorkbook() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir, path;
};

// Built on the first call and then shared by both benchmarks, so writing the workbook is never
// part of a timed loop.
const ScratchWorkbook& Fixture() {
  static ScratchWorkbook fixture;
  return fixture;
}

void BM_OpenAndLoadSheet(benchmark::State& state) {
  const auto& fixture = Fixture();
  for (auto _ : state) {
    auto sheet = zivozo::OpenWorkbook(fixture.path)->LoadSheet("Notes");
    // A wrong row count marks the run as failed but does not stop the loop.
    if (sheet->LastRow() != kRows) state.SkipWithError("wrong last row");
    benchmark::DoNotOptimize(sheet);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenAndLoadSheet)->Unit(benchmark::kMillisecond);

void BM_ReadEveryCellText(benchmark::State& state) {
  // The sheet is loaded once outside the loop, so only the cell reading is timed.
  auto sheet = zivozo::OpenWorkbook(Fixture().path)->LoadSheet("Notes");
  for (auto _ : state) {
    std::size_t length = 0;
    for (std::int64_t r = 1; r <= sheet->LastRow(); ++r) {
      // Summing the text lengths and passing the sum to DoNotOptimize keeps the reads from being
      // optimised away.
      for (std::int64_t c = 1; c <= kColumns; ++c) length += zivozo::CellText(sheet->Cell(r, c), r, c).size();
    }
    benchmark::DoNotOptimize(length);
  }
  // Counted in cells: 32,766 × 7 = 229,362 per iteration.
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_ReadEveryCellText)->Unit(benchmark::kMillisecond);

}  // namespace
