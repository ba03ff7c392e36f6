// The import of a 32,766-row worksheet held in memory, beside the store's
// floor: the same rows inserted, each committed on its own, with nothing else
// done. The difference is what reading the cells and working them into items
// costs. Beside them the preview of the mapping on the same sheet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "common/Cp950.h"
#include "excel/ExcelImport.h"
#include "excel/ExcelPreview.h"
#include "shell/AppFolder.h"
#include "store/CollectionStore.h"
#include "tests/excel/FakeWorkbook.h"

namespace {

constexpr int kRows = 32766;
constexpr const char* kAccount = "12345678903";
constexpr const char* kSheet = "票據";

// An application folder with the column mapping, and a workbook of one heading
// row and kRows notes written as a customer's sheet holds them: a note number
// with a dash, a date cell, a payer account with dashes, an amount with
// decimals, the 角分, the bank code as a number and a Chinese remark.
struct ScratchApp {
  ScratchApp() {
    dir = std::filesystem::temp_directory_path() / ("zivozo-excel-bench-" + std::to_string(std::random_device{}()));
    zivozo::LayOutApplicationFolder(dir);
    std::ofstream(dir / "scldata.ini", std::ios::binary) << zivozo::cp950::Encode(
        "[LDB]\r\n項目1 = A\r\n項目2 = B\r\n項目3 = C\r\n項目4 = D\r\n項目5 = E\r\n"
        "項目6 = F\r\n項目7 = G\r\n\r\n");
    using zivozo::test::Date;
    using zivozo::test::Num;
    using zivozo::test::Txt;
    auto& sheet = book.sheets[kSheet];
    sheet.SetRow(1, {Txt("票據號碼"), Txt("到期日"), Txt("付款人帳號"), Txt("金額"), Txt("角分"), Txt("付款行代號"),
                     Txt("備註")});
    for (int i = 1; i <= kRows; ++i) {
      sheet.SetRow(i + 1, {Txt("AB-" + std::to_string(1000000 + i)), Date(40666 + i % 365), Txt("123-45678-901234"),
                           Num(1000 + i + 0.5), Num(50), Num(40018), Txt("第" + std::to_string(i) + "筆託收票據")});
    }
  }
  ~ScratchApp() { std::filesystem::remove_all(dir); }

  zivozo::ExcelImportState Import() const {
    zivozo::ExcelImportState state;
    auto result = zivozo::ImportExcelSheet(dir, book, kSheet, kAccount, state);
    if (result.outcome != zivozo::ExcelImportOutcome::Completed || state.ImportedRowCount != kRows + 1) {
      throw std::runtime_error("import did not complete: " + zivozo::ExcelImportOutcomeMessage(result));
    }
    return state;
  }

  std::filesystem::path dir;
  zivozo::test::FakeWorkbook book;
};

void BM_StoreInsertFloor(benchmark::State& state) {
  ScratchApp app;
  app.Import();
  auto store = zivozo::CollectionStore::Open(app.dir / "ldb" / "school.mdb");
  const auto items = store.ReadCollectionItems(kRows);
  for (auto _ : state) {
    store.ClearCollectionItems(false);
    for (const auto& item : items) store.InsertCollectionItem(item);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_StoreInsertFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportExcelSheet(benchmark::State& state) {
  ScratchApp app;
  for (auto _ : state) benchmark::DoNotOptimize(app.Import());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ImportExcelSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

// The preview of the mapping on the same sheet: its first 20 rows read and
// classed by the import's routines, nothing stored. Its cost must not grow
// with the sheet beyond the loading of it, which this sheet in memory skips.
void BM_PreviewExcelSheet(benchmark::State& state) {
  ScratchApp app;
  const zivozo::ExcelFieldColumns typed = {"A", "B", "C", "D", "E", "F", "G"};
  for (auto _ : state) benchmark::DoNotOptimize(zivozo::PreviewExcelSheet(typed, app.book, kSheet));
  state.SetItemsProcessed(state.iterations() * zivozo::kPreviewRowCount);
}
BENCHMARK(BM_PreviewExcelSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
