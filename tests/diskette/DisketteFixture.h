#pragma once
// An application folder with an empty store and a medium folder, for the
// tests of the diskette writer and its detail list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/AppPaths.h"
#include "diskette/Diskette.h"
#include "store/CollectionStore.h"

namespace zivozo::test {

// A collector account whose control digit verifies ("13" in places 4-5).
inline constexpr const char* kValidAccount = "12313456784";

class DisketteFixture : public ::testing::Test {
 public:
  DisketteFixture() {
    std::filesystem::create_directories(paths_.database().parent_path());
    std::filesystem::create_directories(medium_);
    CollectionStore::Create(paths_.database());
  }

  // Stores the rows as an import would and returns the source a window would
  // hand over after that import.
  DisketteSource Import(const std::vector<CollectionItem>& rows) {
    auto store = CollectionStore::Open(paths_.database());
    store.ClearCollectionItems(false);
    for (const auto& row : rows) store.InsertCollectionItem(row);
    return {paths_.appDir, kValidAccount, static_cast<std::int64_t>(rows.size()) + 1};
  }

  // `count` rows with note numbers N000001, N000002, ... and amount 1500.
  static std::vector<CollectionItem> Rows(int count) {
    std::vector<CollectionItem> rows;
    for (int i = 1; i <= count; ++i) {
      std::string n = std::to_string(i);
      rows.push_back({"N" + std::string(6 - n.size(), '0') + n, "1151231", "00012345678901", "000000001500", "00",
                      "0040018", "00012313456784", "備註"});
    }
    return rows;
  }

  std::filesystem::path mediumBc7() const { return medium_ / "BC7"; }

  // Public so that tables of set-ups outside the fixture can arrange cases.
  TempDir dir_;
  AppPaths paths_{dir_ / "app"};
  std::filesystem::path medium_ = dir_ / "medium";
};

}  // namespace zivozo::test
