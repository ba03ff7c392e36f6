// The text import of a 32,766-line file, alone and followed by the writing of
// its diskette, beside the store's floor: the same number of rows inserted,
// each committed on its own, with nothing else done; and the preview of the
// positions on the same file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/Cp950.h"
#include "common/NumberText.h"
#include "diskette/Diskette.h"
#include "shell/AppFolder.h"
#include "store/CollectionStore.h"
#include "text/TextImport.h"
#include "text/TextPreview.h"

namespace {

constexpr int kRows = 32766;
constexpr const char* kAccount = "12345678903";

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An application folder with the positions file and a transfile/notes.txt of
// kRows valid lines, each with a Chinese remark.
struct ScratchApp {
  ScratchApp() {
    dir = std::filesystem::temp_directory_path() / ("zivozo-text-bench-" + std::to_string(std::random_device{}()));
    zivozo::LayOutApplicationFolder(dir);
    std::filesystem::create_directories(medium());
    WriteFile(dir / "scldata1.ini",
              zivozo::cp950::Encode("[LDB]\r\n項目1 = 1\r\n項目2 = 9\r\n項目3 = 17\r\n項目4 = 8\r\n項目5 = 16\r\n"
                                    "項目6 = 31\r\n項目7 = 32\r\n項目8 = 44\r\n項目9 = 45\r\n項目10 = 47\r\n"
                                    "項目11 = 48\r\n項目12 = 55\r\n項目13 = 57\r\n項目14 = 77\r\n\r\n"));
    std::string text;
    for (int i = 1; i <= kRows; ++i) {
      text += zivozo::FormatZeroFilled(std::to_string(i), 7) + " 1151231 12345678901234 " +
              zivozo::FormatZeroFilled(std::to_string(1000 + i), 12) + " 50 0040018 第" + std::to_string(i) +
              "筆託收票據\r\n";
    }
    WriteFile(dir / "transfile" / "notes.txt", zivozo::cp950::Encode(text));
  }
  ~ScratchApp() { std::filesystem::remove_all(dir); }
  std::filesystem::path medium() const { return dir / "medium"; }

  zivozo::TextImportState Import() const {
    zivozo::TextImportState state;
    auto result = zivozo::ImportTextFile(dir, "notes.txt", kAccount, state);
    if (result.outcome != zivozo::TextImportOutcome::Completed || state.ImportedRowCount != kRows + 1) {
      throw std::runtime_error("import did not complete: " + zivozo::TextImportOutcomeMessage(result));
    }
    return state;
  }

  std::filesystem::path dir;
};

void BM_StoreInsertFloor(benchmark::State& state) {
  ScratchApp app;
  const zivozo::CollectionItem item{"0001234", "1151231", "12345678901234", "000000001500",
                                    "50",      "0040018", "00012345678903", "第1筆託收票據"};
  for (auto _ : state) {
    auto store = zivozo::CollectionStore::Open(app.dir / "ldb" / "school.mdb");
    store.ClearCollectionItems(true);
    for (int i = 0; i < kRows; ++i) store.InsertCollectionItem(item);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_StoreInsertFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportTextFile(benchmark::State& state) {
  ScratchApp app;
  for (auto _ : state) benchmark::DoNotOptimize(app.Import());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ImportTextFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportTextFileAndWriteDiskette(benchmark::State& state) {
  ScratchApp app;
  for (auto _ : state) {
    auto imported = app.Import();
    auto summary = zivozo::WriteDiskette({app.dir, kAccount, imported.ImportedRowCount}, app.medium());
    benchmark::DoNotOptimize(summary);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ImportTextFileAndWriteDiskette)->Unit(benchmark::kMillisecond)->Iterations(5);

// The preview of the positions on the same file: its first 20 lines cut and
// classed, the whole file read and its lines counted, nothing stored.
void BM_PreviewTextFile(benchmark::State& state) {
  ScratchApp app;
  const zivozo::TextFieldPositions typed = {"1",  "9",  "17", "8",  "16", "31", "32",
                                            "44", "45", "47", "48", "55", "57", "77"};
  for (auto _ : state) {
    benchmark::DoNotOptimize(zivozo::PreviewTextFile(typed, app.dir / "transfile" / "notes.txt"));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PreviewTextFile)->Unit(benchmark::kMillisecond);

}  // namespace
