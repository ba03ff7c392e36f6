/*
 * Exercises the collection store on a file that the fixture creates in a temporary folder before
 * every test. Two helpers reach the same file through the sqlite engine directly, to count or add
 * PAYNOF rows without the store. The tests cover reading order, exact storage of quoted and
 * Chinese text, the limits of reading, clearing, reopening, and how Open refuses missing, damaged
 * or foreign files while leaving them unchanged. Outside Windows a forked child also shows that
 * rows survive a process that dies with its connection still open.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <set>

#include "TestSupport.h"
#include "store/CollectionStore.h"

namespace zivozo {
namespace {

class CollectionStoreTest : public ::testing::Test {
 protected:
  // Runs before every test, so each test starts from an empty store at file_.
  void SetUp() override { CollectionStore::Create(file_); }

  // Fixed values in every column but the first, which the caller chooses; the last column is
  // empty.
  static CollectionItem Item(std::string a1) {
    return {std::move(a1), "1000503", "00012345678901", "000000001500", "05", "0040018", "00000123456789", ""};
  }
  // Uses its own engine connection and closes it before returning, so the count is independent of
  // any store object.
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
  // Inserts one PAYNOF row directly with the engine, setting only column a1.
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
  // The values are inserted out of sorted order and one of them is not a number, so reading back
  // in insertion order differs from any sort by value.
  for (const char* a1 : {"0000009", "0000001", "ZZZ", "0000005"}) store.InsertCollectionItem(Item(a1));
  // Asking for 3 of the 4 rows gives the first three inserted.
  auto items = store.ReadCollectionItems(3);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], Item("0000009"));
  EXPECT_EQ(items[1].a1, "0000001");
  EXPECT_EQ(items[2].a1, "ZZZ");
}

TEST_F(CollectionStoreTest, StoresApostrophesAndChineseExactly) {
  auto store = CollectionStore::Open(file_);
  // Apostrophes in the first and last columns plus Chinese text; the item must read back equal in
  // every field.
  CollectionItem item = Item("O'Neil'");
  item.a18 = "備註 'quoted' 票據";
  store.InsertCollectionItem(item);
  EXPECT_EQ(store.ReadCollectionItems(1)[0], item);
}

TEST_F(CollectionStoreTest, ReadingMoreRowsThanStoredFails) {
  auto store = CollectionStore::Open(file_);
  store.InsertCollectionItem(Item("1"));
  // Asking for 2 rows when 1 is stored throws NoCurrentRecord rather than returning fewer, while
  // asking for 0 gives an empty list.
  EXPECT_FAILURE(store.ReadCollectionItems(2), fail::NoCurrentRecord);
  EXPECT_EQ(store.ReadCollectionItems(0).size(), 0u);
}

TEST_F(CollectionStoreTest, ClearEmptiesPaynofOnlyWhenAsked) {
  // One PAYNOF row is added before the store opens, so clearing with false can be seen to leave
  // it.
  AddPaynofRow(file_);
  {
    auto store = CollectionStore::Open(file_);
    store.InsertCollectionItem(Item("1"));
    store.ClearCollectionItems(false);
    EXPECT_EQ(store.CountCollectionItems(), 0u);
  }
  // The store was closed at the end of the block, before this direct count.
  EXPECT_EQ(PaynofRows(file_), 1);
  // With true the same call also empties PAYNOF.
  CollectionStore::Open(file_).ClearCollectionItems(true);
  EXPECT_EQ(PaynofRows(file_), 0);
}

TEST_F(CollectionStoreTest, RowsSurviveReopening) {
  CollectionStore::Open(file_).InsertCollectionItem(Item("1"));
  EXPECT_EQ(CollectionStore::Open(file_).ReadCollectionItems(1)[0].a1, "1");
}

TEST_F(CollectionStoreTest, OpenNeverCreatesAMissingFile) {
  auto missing = dir_ / "ldb/none.mdb";
  // Open fails with DatabaseMissing, and the path still does not exist afterwards.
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
    // Only the low byte is compared: the engine may give an extended code, whose low 8 bits are
    // the primary code SQLITE_NOTADB.
    EXPECT_EQ(f.number() & 0xFF, SQLITE_NOTADB) << f.description();
    EXPECT_FALSE(f.description().empty());
  }
}

// A database made with the engine alone, holding what `sql` creates.
void MakeDatabase(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::set<std::filesystem::path> Listing(const std::filesystem::path& dir) {
  std::set<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Each file is checked through a read-only connection before anything may
// change it: a file that is no store keeps every byte, and nothing appears
// beside it.
TEST_F(CollectionStoreTest, FilesThatAreNoStoreAreLeftByteForByte) {
  // The file name, how to make the file, and the failure number expected. The SQLITE_NOTADB cases
  // compare only the low byte, as above.
  struct Case {
    const char* name;
    const char* sql;  // a database made with this, or nullptr for the bytes below
    std::string bytes;
    int number;
  };
  // A zero-byte file counts as a store without its table rather than as no database, and so does a
  // schmoney table that lacks a18.
  const Case cases[] = {
      {"zero-byte.mdb", nullptr, "", fail::TableMissing},
      {"garbage.mdb", nullptr, std::string(4096, 'x'), SQLITE_NOTADB},
      {"short-garbage.mdb", nullptr, "not a database", SQLITE_NOTADB},
      {"foreign.db", "CREATE TABLE accounts(id, name); INSERT INTO accounts VALUES (1, 'x');", "", fail::TableMissing},
      {"schmoney-without-a18.db", "CREATE TABLE schmoney(a1, a2, a3, a4, a5, a6, a7);", "", fail::TableMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto file = dir / c.name;
    if (c.sql) {
      MakeDatabase(file, c.sql);
    } else {
      test::WriteBytes(file, c.bytes);
    }
    const std::string before = test::ReadBytes(file);
    const auto listing = Listing(dir.path());
    // Both access modes are tried on the same file, and neither may change it.
    for (StoreAccess access : {StoreAccess::Shared, StoreAccess::Exclusive}) {
      try {
        CollectionStore::Open(file, access);
        ADD_FAILURE() << "opened as a store";
      } catch (const Failure& f) {
        EXPECT_EQ(c.number == SQLITE_NOTADB ? f.number() & 0xFF : f.number(), c.number) << f.description();
        EXPECT_NE(f.description().find(c.name), std::string::npos) << f.description();
      }
    }
    // The same bytes and the same folder listing as before, so no journal or other file was left
    // beside the checked file.
    EXPECT_EQ(test::ReadBytes(file), before);
    EXPECT_EQ(Listing(dir.path()), listing);
  }
}

#ifndef _WIN32
// An import keeps the store to itself, yet each row is committed on its own:
// the rows a killed process had inserted are all there afterwards (a process
// that dies without closing its connection is made with fork()).
TEST_F(CollectionStoreTest, RowsOfAnExclusiveConnectionSurviveItsProcessDying) {
  // An old row, which the child's clear must remove.
  CollectionStore::Open(file_).InsertCollectionItem(Item("old"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      auto store = CollectionStore::Open(file_, StoreAccess::Exclusive);
      // The clear with true and all three inserts go through one exclusive connection.
      store.ClearCollectionItems(true);
      for (const char* a1 : {"1", "2", "3"}) store.InsertCollectionItem(Item(a1));
      ::_exit(0);  // no destructor runs: the connection is never closed
    } catch (...) {
      ::_exit(1);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Passes only if the child reached _exit(0); exit status 1 means Open, the clear or an insert
  // threw.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto store = CollectionStore::Open(file_);
  // Exactly the child's three rows, in order: the old row is gone, and each insert was kept
  // although the connection was never closed.
  EXPECT_EQ(store.ReadCollectionItems(store.CountCollectionItems()),
            (std::vector<CollectionItem>{Item("1"), Item("2"), Item("3")}));
}
#endif

}  // namespace
}  // namespace zivozo
