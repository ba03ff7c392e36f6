#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TestSupport.h"
#include "store/CollectionStore.h"

namespace zivozo {
namespace {

class CollectionStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { CollectionStore::Create(file_); }

  static CollectionItem Item(std::string a1) {
    return {std::move(a1), "1000503", "00012345678901", "000000001500", "05", "0040018", "00000123456789", ""};
  }
  static int PaynofRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM PAYNOF", -1, &st, nullptr);
    sqlite3_step(st);
    int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
  }
  static void AddPaynofRow(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, "INSERT INTO PAYNOF(a1) VALUES ('x')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

  test::TempDir dir_;
  std::filesystem::path file_ = dir_ / "school.mdb";
};

TEST_F(CollectionStoreTest, ReadsBackInInsertionOrderWhateverTheValues) {
  auto store = CollectionStore::Open(file_);
  for (const char* a1 : {"0000009", "0000001", "ZZZ", "0000005"}) store.InsertCollectionItem(Item(a1));
  auto items = store.ReadCollectionItems(3);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], Item("0000009"));
  EXPECT_EQ(items[1].a1, "0000001");
  EXPECT_EQ(items[2].a1, "ZZZ");
}

TEST_F(CollectionStoreTest, StoresApostrophesAndChineseExactly) {
  auto store = CollectionStore::Open(file_);
  CollectionItem item = Item("O'Neil'");
  item.a18 = "備註 'quoted' 票據";
  store.InsertCollectionItem(item);
  EXPECT_EQ(store.ReadCollectionItems(1)[0], item);
}

TEST_F(CollectionStoreTest, ReadingMoreRowsThanStoredFails) {
  auto store = CollectionStore::Open(file_);
  store.InsertCollectionItem(Item("1"));
  EXPECT_FAILURE(store.ReadCollectionItems(2), fail::NoCurrentRecord);
  EXPECT_EQ(store.ReadCollectionItems(0).size(), 0u);
}

TEST_F(CollectionStoreTest, ClearEmptiesPaynofOnlyWhenAsked) {
  AddPaynofRow(file_);
  {
    auto store = CollectionStore::Open(file_);
    store.InsertCollectionItem(Item("1"));
    store.ClearCollectionItems(false);
    EXPECT_EQ(store.CountCollectionItems(), 0u);
  }
  EXPECT_EQ(PaynofRows(file_), 1);
  CollectionStore::Open(file_).ClearCollectionItems(true);
  EXPECT_EQ(PaynofRows(file_), 0);
}

TEST_F(CollectionStoreTest, RowsSurviveReopening) {
  CollectionStore::Open(file_).InsertCollectionItem(Item("1"));
  EXPECT_EQ(CollectionStore::Open(file_).ReadCollectionItems(1)[0].a1, "1");
}

TEST_F(CollectionStoreTest, OpenNeverCreatesAMissingFile) {
  auto missing = dir_ / "ldb/none.mdb";
  EXPECT_FAILURE(CollectionStore::Open(missing), fail::DatabaseMissing);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(CollectionStoreTest, DamagedFileFailsWithTheEngineNumber) {
  auto broken = dir_ / "broken.mdb";
  test::WriteBytes(broken, std::string(4096, 'x'));
  try {
    CollectionStore::Open(broken);
    FAIL() << "opened a damaged file";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number() & 0xFF, SQLITE_NOTADB) << f.description();
    EXPECT_FALSE(f.description().empty());
  }
}

}  // namespace
}  // namespace zivozo
