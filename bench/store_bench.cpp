// The store's insert floor: 32,766 rows, each committed on its own, by a
// connection that shares the file and by one that keeps it to itself (as an
// import under the folder's lock does); then read back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "store/CollectionStore.h"

namespace {

constexpr int kRows = 32766;

struct ScratchStore {
  ScratchStore() {
    dir = std::filesystem::temp_directory_path() / ("zivozo-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    file = dir / "school.mdb";
    zivozo::CollectionStore::Create(file);
  }
  ~ScratchStore() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir, file;
};

const zivozo::CollectionItem kItem{"0001234", "1151231", "00012345678901", "000000001500",
                                   "00",      "0040018", "00000123456789", "備註"};

void Insert32766EachCommitted(benchmark::State& state, zivozo::StoreAccess access) {
  ScratchStore scratch;
  for (auto _ : state) {
    auto store = zivozo::CollectionStore::Open(scratch.file, access);
    store.ClearCollectionItems(true);
    for (int i = 0; i < kRows; ++i) store.InsertCollectionItem(kItem);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK_CAPTURE(Insert32766EachCommitted, Shared, zivozo::StoreAccess::Shared)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Insert32766EachCommitted, Exclusive, zivozo::StoreAccess::Exclusive)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_Read32766(benchmark::State& state) {
  ScratchStore scratch;
  {
    auto store = zivozo::CollectionStore::Open(scratch.file);
    for (int i = 0; i < kRows; ++i) store.InsertCollectionItem(kItem);
  }
  for (auto _ : state) {
    auto store = zivozo::CollectionStore::Open(scratch.file);
    benchmark::DoNotOptimize(store.ReadCollectionItems(kRows));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Read32766)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
