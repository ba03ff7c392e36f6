// The store's insert floor: 32,766 rows, each committed on its own, then read back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "store/CollectionStore.h"

namespace {

constexpr int kRows = 32766;

void BM_InsertEachCommittedThenRead(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("zivozo-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  auto file = dir / "school.mdb";
  zivozo::CollectionStore::Create(file);
  zivozo::CollectionItem item{"0001234", "1151231", "00012345678901", "000000001500", "00", "0040018",
                              "00000123456789", "備註"};
  for (auto _ : state) {
    auto store = zivozo::CollectionStore::Open(file);
    store.ClearCollectionItems(true);
    for (int i = 0; i < kRows; ++i) store.InsertCollectionItem(item);
    benchmark::DoNotOptimize(store.ReadCollectionItems(kRows));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InsertEachCommittedThenRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
