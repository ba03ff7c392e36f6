// Writing the diskette: for the largest import the Excel window can count
// (32,766 rows) and for a large text import (300,000 rows), read from the
// store, formed as BC7 records and detail lines, both files written, BC7
// copied to the medium. Each run reports the peak of the heap it used
// (peak_heap_MB), counted by the replaced global operator new below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>

#include "common/AppPaths.h"
#include "diskette/Diskette.h"
#include "store/CollectionStore.h"

namespace {

// Bytes allocated through operator new and not yet freed, and their peak.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front of it, so that every form of delete
// can take it off the count.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* CountedAllocate(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const std::size_t live = liveBytes.fetch_add(size) + size;
  std::size_t peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void CountedFree(void* pointer) noexcept {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  liveBytes.fetch_sub(*static_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { CountedFree(pointer); }

namespace {

namespace fs = std::filesystem;

void WriteDisketteOf(benchmark::State& state, int rows) {
  const fs::path dir = fs::temp_directory_path() / ("zivozo-bench-" + std::to_string(std::random_device{}()));
  const zivozo::AppPaths paths{dir / "app"};
  const fs::path medium = dir / "medium";
  fs::create_directories(paths.database().parent_path());
  fs::create_directories(medium);
  zivozo::CollectionStore::Create(paths.database());
  {
    auto store = zivozo::CollectionStore::Open(paths.database());
    for (int i = 0; i < rows; ++i) {
      // Half the rows carry Chinese remarks, which take the slower encoding path.
      std::string noteNumber = std::to_string(1000000 + i % 1000000);
      noteNumber[0] = 'A';
      store.InsertCollectionItem({noteNumber, "1151231", "00012345678901", "000000001500", "05", "0040018",
                                  "00012313456784", i % 2 ? "備註 票據" : ""});
    }
  }
  const zivozo::DisketteSource source{paths.appDir, "12313456784", rows + 1};
  std::size_t peak = 0;
  for (auto _ : state) {
    peakBytes = liveBytes.load();
    const std::size_t before = liveBytes.load();
    benchmark::DoNotOptimize(zivozo::WriteDiskette(source, medium));
    peak = std::max(peak, peakBytes.load() - before);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  fs::remove_all(dir);
}

void BM_WriteDiskette32766(benchmark::State& state) { WriteDisketteOf(state, 32766); }
BENCHMARK(BM_WriteDiskette32766)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WriteDiskette300000(benchmark::State& state) { WriteDisketteOf(state, 300000); }
BENCHMARK(BM_WriteDiskette300000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
