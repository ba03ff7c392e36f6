// Writing the diskette for the largest import the Excel window can count:
// 32,766 rows read from the store, formed as BC7 records and detail lines,
// both files written whole, BC7 copied to the medium.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "common/AppPaths.h"
#include "diskette/Diskette.h"
#include "store/CollectionStore.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRows = 32766;

void BM_WriteDiskette32766(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("zivozo-bench-" + std::to_string(std::random_device{}()));
  const zivozo::AppPaths paths{dir / "app"};
  const fs::path medium = dir / "medium";
  fs::create_directories(paths.database().parent_path());
  fs::create_directories(medium);
  zivozo::CollectionStore::Create(paths.database());
  {
    auto store = zivozo::CollectionStore::Open(paths.database());
    for (int i = 0; i < kRows; ++i) {
      // Half the rows carry Chinese remarks, which take the slower encoding path.
      std::string noteNumber = std::to_string(1000000 + i);
      noteNumber[0] = 'A';
      store.InsertCollectionItem({noteNumber, "1151231", "00012345678901", "000000001500", "05", "0040018",
                                  "00012313456784", i % 2 ? "備註 票據" : ""});
    }
  }
  const zivozo::DisketteSource source{paths.appDir, "12313456784", kRows + 1};
  for (auto _ : state) benchmark::DoNotOptimize(zivozo::WriteDiskette(source, medium));
  state.SetItemsProcessed(state.iterations() * kRows);
  fs::remove_all(dir);
}
BENCHMARK(BM_WriteDiskette32766)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
